/*
 * Tests the life of scene objects and components, the transforms that place them and the memory
 * they are built from. The scene tests load a small parent and child through the app and read the
 * order of lifecycle calls from a journal, running frames by hand where work is deferred to them.
 * The transform tests change one link of a parent chain at a time and read world values further
 * down. The memory tests count waiting blocks and compare the addresses they get back.
 */
#include <gtest/gtest.h>

#include "platform/app/app.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/shared_instance.hpp"
#include "recording_component.hpp"

namespace kindling {
namespace {
using testing::RecordingComponent;
using Journal = std::vector<std::string>;
constexpr double kFrame = 1.0 / 60.0;

class SceneTest : public ::testing::Test {
 protected:
  // Only registers the scene. Each test loads it itself, and Main() must not be called before
  // that. Build runs at every load, so a reload makes a fresh pair.
  void SetUp() override {
    app.scenes.Register("Main", [this](Scene& s) { Build(s); });
  }
  virtual void Build(Scene& s) {
    SceneObject& parent = s.CreateObject("parent");
    parent.AddComponent<RecordingComponent>(journal, "parent");
    SceneObject& child = s.CreateObject("child", &parent);
    child.AddComponent<RecordingComponent>(journal, "child");
  }
  Scene& Main() { return *app.scenes.Active(); }
  Journal journal;  // outlives the app: unloading writes to it
  App app;
};

TEST_F(SceneTest, LifecycleRunsInOrderAndFirstFrameComesBeforeAnyFrame) {
  app.scenes.LoadNow("Main");
  // Each object gets Created and On together before its child gets anything, and loading alone
  // runs no frame calls.
  EXPECT_EQ(journal, (Journal{"parent:Created", "parent:On", "child:Created", "child:On"}));
  journal.clear();
  // Frame and LateFrame are written only when this flag is set; FirstFrame is written either way.
  for (auto* rc : {Main().Find("parent")->GetComponent<RecordingComponent>(), Main().Find("child")->GetComponent<RecordingComponent>()})
    rc->noteFrames = true;
  app.Frame(kFrame);
  // Each phase goes through all objects before the next begins, so the child's FirstFrame comes
  // before the parent's Frame.
  EXPECT_EQ(journal, (Journal{"parent:FirstFrame", "child:FirstFrame", "parent:Frame", "child:Frame", "parent:LateFrame",
                              "child:LateFrame"}));
}

TEST_F(SceneTest, SwitchingOffCascadesAndAChildKeepsItsOwnFlag) {
  app.scenes.LoadNow("Main");
  SceneObject& parent = *Main().Find("parent");
  SceneObject& child = *Main().Find("child");
  child.SwitchOff();
  journal.clear();
  parent.SwitchOff();
  EXPECT_EQ(journal, (Journal{"parent:Off"}));  // the child was already off
  // Sets the child's own flag only. Its parent is off, so it stays off in the scene and no On is
  // written yet.
  child.SwitchOn();
  EXPECT_TRUE(child.IsOn());
  EXPECT_FALSE(child.IsOnInScene());
  EXPECT_EQ(journal, (Journal{"parent:Off"}));
  // Now both flags are set along the chain, so the child gets its On too, after the parent.
  parent.SwitchOn();
  EXPECT_EQ(journal, (Journal{"parent:Off", "parent:On", "child:On"}));
  app.Frame(kFrame);
  EXPECT_EQ(child.GetComponent<RecordingComponent>()->frames, 1);
}

TEST_F(SceneTest, ObjectSwitchedOffFromTheStartIsCreatedOnlyWhenFirstOn) {
  app.scenes.Register("Lazy", [this](Scene& s) {
    SceneObject& o = s.CreateObject("lazy");
    // Switched off before the component is added, so the component is never on while the scene
    // loads.
    o.SwitchOff();
    o.AddComponent<RecordingComponent>(journal, "lazy");
  });
  app.scenes.LoadNow("Lazy");
  app.Frame(kFrame);
  EXPECT_TRUE(journal.empty());
  // The object is off, so Find is told by its second argument to return such objects as well.
  // SwitchOn then delivers both calls at once, without waiting for a frame.
  Main().Find("lazy", true)->SwitchOn();
  EXPECT_EQ(journal, (Journal{"lazy:Created", "lazy:On"}));
}

TEST_F(SceneTest, DestroyIsDeferredAndHandlesGoNull) {
  app.scenes.LoadNow("Main");
  SceneObject* parent = Main().Find("parent");
  Handle<SceneObject> handle(parent);
  // A handle to a component further down the tree, to show that destroying the parent clears it as
  // well.
  Handle<RecordingComponent> childComponent(Main().Find("child")->GetComponent<RecordingComponent>());
  journal.clear();
  Destroy(*parent);
  // Off reaches the whole tree at once, and Destroyed follows only at the end of the next frame.
  EXPECT_EQ(journal, (Journal{"parent:Off", "child:Off"}));
  EXPECT_TRUE(parent->IsDestroyed());
  EXPECT_EQ(handle.Get(), parent);  // still there until the frame ends
  app.Frame(kFrame);
  EXPECT_EQ(journal, (Journal{"parent:Off", "child:Off", "parent:Destroyed", "child:Destroyed"}));
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(childComponent.Get(), nullptr);
  // The raw pointer can still be read here, but only until the scene unloads. The handle already
  // gives null although the memory is there, so it follows the object's life and not the block's.
  EXPECT_EQ(parent->name, "parent");  // memory kept until the scene unloads
  EXPECT_EQ(Main().Find("parent"), nullptr);
}

TEST_F(SceneTest, ObjectsMadeDuringAFrameStartOnTheNext) {
  app.scenes.LoadNow("Main");
  // The spawner keeps only a pointer to this template, so it has to stay alive for the frames
  // below.
  ObjectTemplate spark{"spark", [this](SceneObject& root) { root.AddComponent<RecordingComponent>(journal, "spark"); }};
  // Makes one copy during its first OnFrame and then does nothing, so the second frame adds no
  // further object.
  struct Spawner : Component {
    const ObjectTemplate* from = nullptr;
    SceneObject* made = nullptr;
    bool done = false;
    void OnFrame() override {
      if (done) return;
      done = true;
      made = &Copy(*from, Object().GetScene());
    }
  };
  auto& spawner = Main().Find("parent")->AddComponent<Spawner>();
  spawner.from = &spark;
  journal.clear();
  app.Frame(kFrame);
  // Copy delivers Created and On at once, inside the running frame, but the new object gets no
  // FirstFrame yet.
  EXPECT_EQ(journal, (Journal{"parent:FirstFrame", "child:FirstFrame", "spark:Created", "spark:On"}));
  EXPECT_EQ(spawner.made->GetComponent<RecordingComponent>()->frames, 0);
  app.Frame(kFrame);
  EXPECT_EQ(spawner.made->GetComponent<RecordingComponent>()->frames, 1);
}

TEST_F(SceneTest, KeptObjectsSurviveALoadAndNoticesReachThem) {
  app.scenes.LoadNow("Main");
  SceneObject& parent = *Main().Find("parent");
  app.scenes.KeepOnSceneLoad(parent);
  journal.clear();
  // Load only asks for the change; it takes place in the frame below. The journal is cleared
  // first, so it holds just what the change itself causes.
  app.scenes.Load("Main");
  app.Frame(kFrame);
  // The kept tree lives on; the fresh scene built a new pair.
  EXPECT_EQ(journal.front(), "parent:Created");
  // The kept parent was the only one that could have been destroyed by the load, so no entry at
  // all is allowed.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "parent:Destroyed"), 0);
  // Keeping the parent took its child along into the persistent scene.
  EXPECT_EQ(app.scenes.Persistent().Find("child"), parent.FindChild("child"));
  journal.clear();
  app.Pause(true);
  // One notice comes from the kept object and one from the fresh object of the same name, so a
  // pause reaches both scenes.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "parent:Pause"), 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "child:Pause"), 2);
}

TEST_F(SceneTest, BackgroundLoadWaitsForActivation) {
  app.scenes.Register("Other", [](Scene& s) { s.CreateObject("other"); });
  app.scenes.LoadNow("Main");
  auto load = app.scenes.LoadInBackground("Other");
  load->allowActivation = false;
  // Two seconds of frames: the load gets as far as it can and then holds at 0.9 with the old scene
  // still active.
  for (int i = 0; i < 120; ++i) app.Frame(kFrame);
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_EQ(app.scenes.ActiveName(), "Main");
  load->allowActivation = true;
  // One frame is enough to finish once activation is allowed.
  app.Frame(kFrame);
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(app.scenes.ActiveName(), "Other");
  // A name that was never registered is refused by the return value.
  EXPECT_FALSE(app.scenes.Load("Missing"));
}

// Claims the shared instance when created and gives it up when destroyed. The first claim stays; a
// later claimant has its own object destroyed.
struct Manager : Component, SharedInstance<Manager> {
  void OnCreated() override { ClaimInstance(*this); }
  void OnDestroyed() override { ReleaseInstance(*this); }
};

TEST_F(SceneTest, ASecondSharedInstanceRemovesItsOwnObject) {
  app.scenes.LoadNow("Main");
  SceneObject& first = Main().CreateObject("first");
  auto& a = first.AddComponent<Manager>();
  SceneObject& second = Main().CreateObject("second");
  second.AddComponent<Manager>();
  // Both managers are created by the end of this frame, the first one first, so it holds the
  // instance when the second makes its claim.
  app.Frame(kFrame);
  EXPECT_EQ(Manager::Instance, &a);
  EXPECT_TRUE(second.IsDestroyed());
  Destroy(first);
  app.Frame(kFrame);
  EXPECT_EQ(Manager::Instance, nullptr);
}

// A component with nothing but a number, so that a walk can be written down as a list of ids.
struct Marker : Component {
  explicit Marker(int n) : id(n) {}
  int id;
};
// A subclass under the same kind, to check that a walk over Marker finds it too.
struct SpecialMarker : Marker {
  using Marker::Marker;
};

// Returns the ids in the order of the walk, so comparing the result checks order as well as
// membership.
std::vector<int> MarkersOf(Scene& scene) {
  std::vector<int> ids;
  scene.ForEachActiveOf<Marker>([&](const Marker& m) { ids.push_back(m.id); });
  return ids;
}

// The kept list of a kind must see exactly what a walk over every component with a type test
// would: attach order, subclasses, switched-off, added, destroyed and moved components.
TEST_F(SceneTest, AWalkOverOneKindSeesWhatATypeTestedWalkWould) {
  app.scenes.LoadNow("Main");
  SceneObject& parent = *Main().Find("parent");
  parent.AddComponent<Marker>(1);
  SceneObject& other = Main().CreateObject("other");
  other.AddComponent<SpecialMarker>(2);
  app.Frame(kFrame);
  EXPECT_EQ(MarkersOf(Main()), (std::vector<int>{1, 2}));

  // Added during a walk: seen from the next walk on.
  std::vector<int> seen;
  Main().ForEachActiveOf<Marker>([&](const Marker& m) {
    seen.push_back(m.id);
    // Attaching here adds to the very kind being walked. The running walk must neither show the
    // new marker nor lose its place.
    if (m.id == 1) Main().CreateObject("late").AddComponent<Marker>(3);
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  app.Frame(kFrame);
  EXPECT_EQ(MarkersOf(Main()), (std::vector<int>{1, 2, 3}));

  other.SwitchOff();
  // A switched-off object drops out of the walk at once, without a frame in between.
  EXPECT_EQ(MarkersOf(Main()), (std::vector<int>{1, 3}));
  other.SwitchOn();
  Destroy(*Main().Find("late"));
  // The destroyed marker is gone from the walk before the frame that removes it, and the check
  // after that frame must give the same list.
  EXPECT_EQ(MarkersOf(Main()), (std::vector<int>{1, 2}));
  app.Frame(kFrame);
  EXPECT_EQ(MarkersOf(Main()), (std::vector<int>{1, 2}));

  // Kept across a load: the tree leaves this scene's list for the kept scene's.
  app.scenes.KeepOnSceneLoad(other);
  // The move between the lists happens as soon as the object is kept; no load has run yet.
  EXPECT_EQ(MarkersOf(Main()), (std::vector<int>{1}));
  EXPECT_EQ(MarkersOf(app.scenes.Persistent()), (std::vector<int>{2}));
}

TEST(Transform, WorldAndLocalValuesFollowTheParent) {
  App app;
  Scene scene("t");
  SceneObject& parent = scene.CreateObject("p");
  SceneObject& child = scene.CreateObject("c", &parent);
  parent.transform.SetLocalPosition({10, 0, 0});
  parent.transform.SetEulerAngles({0, 90, 0});
  parent.transform.SetLocalScale({2, 2, 2});
  child.transform.SetLocalPosition({0, 0, 1});
  // The parent's turn takes +z to +x and its scale doubles the offset, so the child is at 10 + 1 *
  // 2 = 12 on x and 0 on z.
  Vec3 p = child.transform.Position();
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  child.transform.SetPosition({10, 5, 0});
  // The world offset from the parent is 5 in y. The turn about y leaves it alone and the scale
  // halves it to 2.5.
  EXPECT_NEAR(child.transform.LocalPosition().y, 2.5f, 1e-4);
  Vec3 e = Quat::Euler({30, 45, 60}).EulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 45, 1e-3);
  EXPECT_NEAR(e.z, 60, 1e-3);
  // The second argument keeps the world position, so y stays 5 and does not drop to the local 2.5.
  child.SetParent(nullptr, true);
  EXPECT_NEAR(child.transform.Position().y, 5, 1e-4);
  SceneObject& looker = scene.CreateObject("l");
  // The object is at the origin and the target lies straight behind it, which is a turn of 180
  // degrees about y.
  looker.transform.LookAt({0, 0, -5});
  EXPECT_NEAR(looker.transform.Forward().z, -1, 1e-5);
  EXPECT_NEAR(looker.transform.EulerAngles().y, 180, 1e-3);
}

// World values are kept between queries; every kind of change above or at an object must show.
TEST(Transform, KeptWorldValuesFollowEveryChangeInTheChain) {
  App app;
  Scene scene("t");
  SceneObject& top = scene.CreateObject("top");
  SceneObject& middle = scene.CreateObject("middle", &top);
  SceneObject& leaf = scene.CreateObject("leaf", &middle);
  SceneObject& other = scene.CreateObject("other");
  middle.transform.SetLocalPosition({1, 0, 0});
  leaf.transform.SetLocalPosition({0, 1, 0});
  const Transform& t = leaf.transform;
  EXPECT_NEAR(t.Position().x, 1, 1e-5);
  // The stamp stands for a state of the world values: equal stamps mean nothing moved, and a move
  // above the leaf has to change it.
  const std::uint64_t unmoved = t.WorldStamp();
  EXPECT_EQ(t.WorldStamp(), unmoved);

  top.transform.SetLocalPosition(top.transform.LocalPosition().WithX(5));
  // Only the top moved, two levels up: 5 + 1 = 6.
  EXPECT_NEAR(t.Position().x, 6, 1e-5);
  EXPECT_NE(t.WorldStamp(), unmoved);
  top.transform.SetLocalScale({2, 2, 2});
  EXPECT_NEAR(t.Position().y, 2, 1e-5);
  EXPECT_NEAR(t.LossyScale().z, 2, 1e-5);
  middle.transform.SetLocalEulerAngles({0, 0, 90});
  // The top's 5, plus the middle's offset of 1 scaled to 2, minus the leaf's offset of 1, which
  // the turn points along -x and the scale makes 2.
  EXPECT_NEAR(t.Position().x, 5 + 2 - 2, 1e-4);
  EXPECT_NEAR(t.Up().x, -1, 1e-5);
  other.transform.SetLocalPosition({0, 0, 7});
  // Without the second argument the local values are kept, so the leaf jumps with its new parent.
  // The old top's offset and scale no longer count: x is 1 - 1 = 0.
  middle.SetParent(&other);
  EXPECT_NEAR(t.Position().z, 7, 1e-5);
  EXPECT_NEAR(t.Position().x, 0, 1e-4);
  middle.SetParent(nullptr);
  EXPECT_NEAR(t.Position().z, 0, 1e-5);
  leaf.transform.SetLocalPosition(leaf.transform.LocalPosition().WithY(3));
  // The turn of the middle still holds, so the leaf's y of 3 counts along -x: 1 - 3 = -2.
  EXPECT_NEAR(t.Position().x, -2, 1e-4);
  // A local step along x is turned into a step along +y.
  EXPECT_NEAR(t.TransformPoint({1, 0, 0}).y, 1, 1e-4);
}

// A move marks everything below it, and marking stops at what is marked already: the parts of
// a chain read in between, in any order, must all see every later move above them.
TEST(Transform, AMoveReachesEveryDescendantWhateverWasReadBetween) {
  App app;
  Scene scene("t");
  SceneObject& top = scene.CreateObject("top");
  SceneObject& middle = scene.CreateObject("middle", &top);
  SceneObject& leaf = scene.CreateObject("leaf", &middle);
  SceneObject& twig = scene.CreateObject("twig", &leaf);
  EXPECT_NEAR(twig.transform.Position().y, 0, 1e-5);
  const std::uint64_t unmoved = twig.transform.WorldStamp();
  middle.transform.SetLocalPosition({0, 0, 0});  // the value it holds: nothing moved
  EXPECT_EQ(twig.transform.WorldStamp(), unmoved);

  middle.transform.SetLocalPosition({0, 1, 0});
  EXPECT_NEAR(middle.transform.Position().y, 1, 1e-5);  // the middle read, the leaf and twig not
  // The middle is up to date here while the leaf and twig are still marked from the move before.
  // The new mark has to pass through that mix.
  top.transform.SetLocalPosition({0, 10, 0});
  EXPECT_NEAR(twig.transform.Position().y, 11, 1e-5);
  EXPECT_NEAR(leaf.transform.Position().y, 11, 1e-5);
  leaf.transform.SetLocalPosition({0, 2, 0});
  EXPECT_NEAR(leaf.transform.Position().y, 13, 1e-5);  // the leaf read, the twig not
  top.transform.SetLocalScale({1, 2, 1});
  // The top stays at 10 and its scale doubles what hangs below it: 10 + 2 * (1 + 2) = 16.
  EXPECT_NEAR(twig.transform.Position().y, 16, 1e-5);
  EXPECT_NE(twig.transform.WorldStamp(), unmoved);

  // A child made under a read parent, and a read subtree put under a moved one.
  SceneObject& bud = scene.CreateObject("bud", &twig);
  bud.transform.SetLocalPosition({1, 0, 0});
  EXPECT_NEAR(bud.transform.Position().x, 1, 1e-5);
  SceneObject& other = scene.CreateObject("other");
  other.transform.SetLocalPosition({0, 0, 5});
  // The bud was read just before, so its kept values are current and must be marked by the change
  // of parent two levels up. The leaf keeps its local y of 2, and the old top's scale no longer
  // applies.
  leaf.SetParent(&other);
  EXPECT_NEAR(bud.transform.Position().z, 5, 1e-5);
  EXPECT_NEAR(bud.transform.Position().y, 2, 1e-5);
}

// A reloaded scene of the same make is built from the blocks its last copy left: none waits
// once it stands again, and unloading hands them all back.
TEST(RecycledMemory, AReloadedSceneTakesBackTheBlocksOfTheLastOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address checker gets every block back";
#endif
  App app;
  app.scenes.Register("Many", [](Scene& s) {
    for (int i = 0; i < 200; ++i) {
      SceneObject& parent = s.CreateObject("parent");
      for (int j = 0; j < 3; ++j) s.CreateObject("child", &parent).AddComponent<Component>();
    }
  });
  app.scenes.LoadNow("Many");
  // Counted while the first copy stands, so blocks left by earlier tests are part of the baseline
  // and do not disturb the comparison.
  const std::size_t standing = RecycledMemory::Waiting();
  app.scenes.LoadNow("Many");
  EXPECT_EQ(RecycledMemory::Waiting(), standing) << "the second copy reuses the first one's blocks";
  app.scenes.UnloadAll();
  // Each of the 200 rounds makes 4 objects, a parent and three children, and 3 components, so at
  // least 800 + 600 = 1400 blocks come back. Child lists may add more, hence the lower bound.
  EXPECT_GE(RecycledMemory::Waiting(), standing + 200 * 4 + 200 * 3) << "objects, components and child lists";
}

// A block comes back for a later size of its own class only: steps of 16 bytes up to 2 KB,
// powers of two above, nothing kept past the largest.
TEST(RecycledMemory, ABlockComesBackForSizesOfItsClass) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address checker gets every block back";
#endif
  constexpr std::size_t kLargest = RecycledMemory::kLargest;
  // Sizes are rounded up to their class: 40 and 48 both use 48, while 17 needs 32 and cannot take
  // a block of 16. Just above 2 KB, 2049 and 4096 share the class of 4096, and 4097 needs 8192.
  const struct {
    std::size_t given, taken;
    bool same;
  } cases[] = {{16, 1, true},       {16, 17, false},    {40, 48, true},         {2048, 2049, false},
               {2049, 4096, true},  {4097, 4096, false}, {kLargest, kLargest / 2 + 1, true},
               {kLargest + 1, kLargest + 1, false}};
  for (const auto& c : cases) {
    void* block = RecycledMemory::Take(c.given);
    RecycledMemory::Give(block, c.given);
    // Where a match is expected, the class has to hand out the block given last, since earlier
    // tests may have left others waiting there.
    void* again = RecycledMemory::Take(c.taken);
    EXPECT_EQ(again == block, c.same) << c.given << " then " << c.taken;
    RecycledMemory::Give(again, c.taken);
    if (!c.same && c.given <= kLargest) RecycledMemory::Give(RecycledMemory::Take(c.given), c.given);
  }
}

}  // namespace
}  // namespace kindling
