/*
 * Tests contact notices, collider placement, shape overlap and raycasts, mostly through a real App
 * with one scene. Recorder components write each contact notice to a shared journal, and the tests
 * compare its entries or its length after physics steps. Objects are made by hand, woken with
 * AwakenPending, and then moved or switched between steps, so each expectation depends on the
 * steps run before it. The overlap table works on bare shapes without a scene, and the raycast
 * tests add a fixed row of colliders to the same fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace kindling {
namespace {

using Journal = std::vector<std::string>;

// Writes "self<-other" for each contact notice.
class ContactRecorder : public Component {
 public:
  explicit ContactRecorder(Journal& journal) : _journal(journal) {}
  // The entry goes into the journal before the switch-off, so the notice that turns the object off
  // is itself still recorded.
  void OnContact(SceneObject& other) override {
    _journal.push_back(Object().name + "<-" + other.name);
    if (switchOffOnContact) Object().SwitchOff();
  }
  bool switchOffOnContact = false;

 private:
  Journal& _journal;
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder does nothing, so loading "Main" again later gives a scene without colliders.
    app.scenes.Register("Main", [](Scene&) {});
    app.scenes.LoadNow("Main");
  }
  // Looks up the active scene on each call, so after a reload it returns the new one. It
  // dereferences the result and therefore needs a loaded scene.
  Scene& Main() { return *app.scenes.Active(); }
  // Only adds the object; nothing wakes it here, so callers finish their setup and then call
  // AwakenPending. Tests that look only at shapes or rays pass false for recorded and get no
  // recorder.
  SceneObject& Make(const std::string& name, Vec3 at, bool recorded = true) {
    SceneObject& o = Main().CreateObject(name);
    o.transform.SetLocalPosition(at);
    if (recorded) o.AddComponent<ContactRecorder>(journal);
    return o;
  }
  // A trigger box of size 2 at the origin and a body sphere of radius 0.5 out of reach.
  void TriggerAndBody() {
    trigger = &Make("trigger", {0, 0, 0});
    trigger->AddComponent<BoxCollider>().isTrigger = true;
    // The scale makes the box span -1 to 1 on each axis. The sphere at x = -5 ends at -4.5, so the
    // first step finds no contact.
    trigger->transform.SetLocalScale({2, 2, 2});
    body = &Make("body", {-5, 0, 0});
    body->AddComponent<SphereCollider>().isBody = true;
    Main().AwakenPending();
  }
  void Step() { app.physics.Step(app.scenes); }

  Journal journal;  // outlives the app: components hold it
  App app;
  SceneObject* trigger = nullptr;
  SceneObject* body = nullptr;
};

TEST_F(PhysicsTest, BodyEnteringATriggerNotifiesBothOnceAndAgainAfterLeaving) {
  TriggerAndBody();
  Step();
  EXPECT_TRUE(journal.empty());
  // The right edge of the sphere is now at -1.4 + 0.5 = -0.9, past the box face at -1.
  body->transform.SetLocalPosition({-1.4f, 0, 0});  // the sphere's edge just inside the box
  Step();
  // One contact gives two notices, the trigger's first and then the body's. The order is part of
  // the expectation.
  EXPECT_EQ(journal, (Journal{"trigger<-body", "body<-trigger"}));
  for (int i = 0; i < 5; ++i) Step();
  body->transform.SetLocalPosition({0.5f, 0, 0});
  Step();
  EXPECT_EQ(journal.size(), 2u);  // staying inside is not a new entry
  // The sphere now starts at 4.5, clear of the face at 1. The step after this move ends the
  // contact; without that step the return to the origin would look like one unbroken stay.
  body->transform.SetLocalPosition({5, 0, 0});
  Step();
  EXPECT_EQ(app.physics.ContactCount(), 0u);
  body->transform.SetLocalPosition({0, 0, 0});
  Step();
  EXPECT_EQ(journal, (Journal{"trigger<-body", "body<-trigger", "trigger<-body", "body<-trigger"}));
}

// The body never moves after the first entry. Only switching changes, first the whole trigger
// object and then just the body's collider, and each return has to add two notices.
TEST_F(PhysicsTest, SwitchingEitherSideOffAndOnInsideIsANewEntry) {
  TriggerAndBody();
  body->transform.SetLocalPosition({0, 0, 0});
  Step();
  trigger->SwitchOff();
  Step();
  Step();
  EXPECT_EQ(journal.size(), 2u);  // nothing while off
  trigger->SwitchOn();
  Step();
  EXPECT_EQ(journal.size(), 4u);
  body->GetComponent<SphereCollider>()->SetEnabled(false);
  // This step runs with the collider off, so physics sees the pair apart once before the collider
  // comes back.
  Step();
  body->GetComponent<SphereCollider>()->SetEnabled(true);
  Step();
  EXPECT_EQ(journal.size(), 6u);
}

TEST_F(PhysicsTest, OnlyABodyMeetingATriggerMakesAContact) {
  struct Case {
    const char* what;
    bool aBody, aTrigger, bBody, bTrigger;
    std::size_t notices;
  };
  // The sphere spans -0.5 to 0.5 on x and the box 0 to 1, so the shapes overlap in every case and
  // only the flags decide. In the last case either object could play either part, yet the pair
  // still gives 2 notices and not 4.
  const Case cases[] = {
      {"body and trigger", true, false, false, true, 2},
      {"two bodies", true, false, true, false, 0},
      {"two triggers", false, true, false, true, 0},
      {"body and plain collider", true, false, false, false, 0},
      {"two triggering bodies count once", true, true, true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal.clear();
    SceneObject& a = Make(std::string("a"), {0, 0, 0});
    SceneObject& b = Make(std::string("b"), {0.5f, 0, 0});
    auto& ca = a.AddComponent<SphereCollider>();
    ca.isBody = c.aBody;
    ca.isTrigger = c.aTrigger;
    auto& cb = b.AddComponent<BoxCollider>();
    cb.isBody = c.bBody;
    cb.isTrigger = c.bTrigger;
    Main().AwakenPending();
    Step();
    // A second step on the unmoved pair would raise the count if a lasting contact were announced
    // again.
    Step();
    EXPECT_EQ(journal.size(), c.notices);
    // Destroy switches the objects off at once, which keeps this pair out of the next case
    // although no frame runs here to remove it. The next pair stands at the same place and has the
    // same names.
    Destroy(a);
    Destroy(b);
  }
  // A body and a trigger on one object do not touch themselves.
  journal.clear();
  // The two shapes share a centre and one is a body, the other a trigger, so only their common
  // object rules the contact out.
  SceneObject& both = Make("both", {0, 0, 0});
  both.AddComponent<SphereCollider>().isBody = true;
  both.AddComponent<BoxCollider>().isTrigger = true;
  Main().AwakenPending();
  Step();
  EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsTest, ANoticeThatSwitchesTheTriggerOffStopsItsOtherEntriesThatStep) {
  TriggerAndBody();
  trigger->GetComponent<ContactRecorder>()->switchOffOnContact = true;
  // Spans -0.3 to 0.7 on x, well inside the trigger, so it would be due its own notices in the
  // same step. Both spheres are bodies and make no contact with each other.
  SceneObject& second = Make("second", {0.2f, 0, 0});
  second.AddComponent<SphereCollider>().isBody = true;
  Main().AwakenPending();
  body->transform.SetLocalPosition({0, 0, 0});
  Step();
  // The body still gets its half of the contact that switched the trigger off, while nothing is
  // written for "second".
  EXPECT_EQ(journal, (Journal{"trigger<-body", "body<-trigger"}));
}

TEST_F(PhysicsTest, ContactsRunInTheFixedStepOfTheFrameLoop) {
  TriggerAndBody();
  body->transform.SetLocalPosition({0, 0, 0});
  app.Frame(0.01);  // less than one fixed step
  EXPECT_TRUE(journal.empty());
  // Time left over from the first frame is carried on: 0.01 + 0.01 = 0.02 seconds is enough for a
  // fixed step, though neither frame is long enough alone.
  app.Frame(0.01);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PhysicsTest, DestroyedColliderLeavesNoContactBehind) {
  TriggerAndBody();
  body->transform.SetLocalPosition({0, 0, 0});
  Step();
  // Contacts are counted per pair, so this is 1 although two notices went out.
  ASSERT_EQ(app.physics.ContactCount(), 1u);
  // From here on the trigger and body pointers of the fixture refer to freed objects and must not
  // be used.
  app.scenes.LoadNow("Main");  // frees every collider of the scene
  EXPECT_EQ(app.physics.ContactCount(), 0u);
  // The ray runs along z through the origin, where the body stood; a collider still registered
  // there would be hit.
  EXPECT_FALSE(app.physics.Raycast({{0, 0, -10}, {0, 0, 1}}));
}

TEST_F(PhysicsTest, ParentScaleAndRotationPlaceTheShapeAndItFollowsThem) {
  // A thin wall turned 90 degrees under a scaled parent: it now spans z, not x.
  SceneObject& parent = Make("parent", {10, 0, 0}, false);
  parent.transform.SetLocalScale({2, 2, 2});
  SceneObject& wall = Main().CreateObject("wall", &parent);
  wall.transform.SetLocalRotation(Quat::Euler(0, 90, 0));
  BoxCollider& box = wall.AddComponent<BoxCollider>();
  // Scaled by 2 and turned, the wall reaches 4 along z from its centre and only 0.1 along x.
  box.size = {4, 1, 0.1f};
  box.isTrigger = true;
  SceneObject& sphere = Make("sphere", {10, 0, 3.5f}, false);
  sphere.AddComponent<SphereCollider>().radius = 0.4f;
  Main().AwakenPending();
  // The sphere at z = 3.5 lies within the wall's reach of 4. An unturned wall would reach only 0.1
  // that way and miss it.
  EXPECT_TRUE(box.PlacedShape().Overlaps(sphere.GetComponent<SphereCollider>()->PlacedShape()));
  // The same 3.5 units, now along x, where the wall and the radius together cover only 0.1 + 0.4 =
  // 0.5.
  sphere.transform.SetLocalPosition({13.5f, 0, 0});
  EXPECT_FALSE(box.PlacedShape().Overlaps(sphere.GetComponent<SphereCollider>()->PlacedShape()));
  // The sphere's radius grows with the largest axis of its scale.
  sphere.transform.SetLocalScale({1, 1, 10});
  // The radius becomes 0.4 * 10 = 4, so the sphere reaches down to z = 3.5 and meets the wall's
  // end at 4.
  sphere.transform.SetLocalPosition({10, 0, 7.5f});
  EXPECT_TRUE(box.PlacedShape().Overlaps(sphere.GetComponent<SphereCollider>()->PlacedShape()));
  // The kept shapes follow the parent's fields and the collider's own.
  parent.transform.SetLocalPosition(parent.transform.LocalPosition().WithX(20));
  // No step or frame runs between the change and the query, so PlacedShape has to notice the
  // parent's move by itself. The centres are now 10 apart on x.
  EXPECT_FALSE(box.PlacedShape().Overlaps(sphere.GetComponent<SphereCollider>()->PlacedShape()));
  parent.transform.SetLocalPosition(parent.transform.LocalPosition().WithX(10));
  // The wall now reaches only 1 along z, which leaves a gap of 6.5 against a radius of 4.
  box.size.x = 1;
  EXPECT_FALSE(box.PlacedShape().Overlaps(sphere.GetComponent<SphereCollider>()->PlacedShape()));
}

TEST(WorldShapeTest, OverlapsOfBoxesAndSpheres) {
  // The axes are the rotated unit vectors and the half extents are measured along them, so {1, 1,
  // 1} is a box 2 wide.
  auto box = [](Vec3 at, Vec3 half, Vec3 eulerDegrees = {}) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = at;
    Quat q = Quat::Euler(eulerDegrees);
    s.axes[0] = q * Vec3::Right();
    s.axes[1] = q * Vec3::Up();
    s.axes[2] = q * Vec3::Forward();
    s.halfExtents = half;
    return s;
  };
  // The kind is left at its default, so that default has to be the sphere.
  auto sphere = [](Vec3 at, float r) {
    WorldShape s;
    s.center = at;
    s.radius = r;
    return s;
  };
  struct Case {
    const char* what;
    WorldShape a, b;
    bool overlap;
  };
  const Vec3 unit{1, 1, 1};
  // Touching counts as overlap: centres 2 apart with radii 1 + 1. The sphere off the corner is 0.8
  // past it on both x and y, within its radius on each axis alone, but sqrt(0.64 + 0.64) = 1.13
  // away in all. The crossed edges each reach 1.414, together 2.83, which lies between the 2.93
  // and 2.7 of the last two cases.
  const Case cases[] = {
      {"spheres apart", sphere({0, 0, 0}, 1), sphere({2.1f, 0, 0}, 1), false},
      {"spheres touching", sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1), true},
      {"sphere by a box face", box({0, 0, 0}, unit), sphere({1.9f, 0, 0}, 1), true},
      {"sphere off a box corner", box({0, 0, 0}, unit), sphere({1.8f, 1.8f, 0}, 1), false},
      {"sphere inside a box", box({0, 0, 0}, unit * 5), sphere({1, 1, 1}, 0.1f), true},
      {"boxes side by side", box({0, 0, 0}, unit), box({2.1f, 0, 0}, unit), false},
      {"boxes overlapping", box({0, 0, 0}, unit), box({1.9f, 0.5f, 0}, unit), true},
      // A box turned 45 degrees reaches sqrt(2) along x with its corner.
      {"turned box reaches with its corner", box({0, 0, 0}, unit, {0, 45, 0}), box({2.3f, 0, 0}, unit), true},
      {"turned box short of it", box({0, 0, 0}, unit, {0, 45, 0}), box({2.5f, 0, 0}, unit), false},
      // An upright edge facing a lying edge: no face separates them, only the axis across both edges.
      {"crossed edges apart", box({0, 0, 0}, unit, {0, 45, 0}), box({2.93f, 0, 0}, unit, {0, 0, 45}), false},
      {"crossed edges meeting", box({0, 0, 0}, unit, {0, 45, 0}), box({2.7f, 0, 0}, unit, {0, 0, 45}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlap);
    // The answer must not depend on which shape asks, so each pair is also tried the other way
    // round.
    EXPECT_EQ(c.b.Overlaps(c.a), c.overlap);
  }
}

class RaycastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // The base fixture has to load the scene first, because Make puts objects into the active one.
    PhysicsTest::SetUp();
    // Along +z: a sphere at 5 (layer 1), a trigger box at 8 (layer 1), a box at 10 (layer 2),
    // a box turned 45 degrees at 20 (layer 1).
    SceneObject& s = Make("sphere5", {0, 0, 5}, false);
    s.layer = 1;
    s.AddComponent<SphereCollider>().radius = 0.5f;
    SceneObject& t = Make("trigger8", {0, 0, 8}, false);
    t.layer = 1;
    t.AddComponent<BoxCollider>().isTrigger = true;
    SceneObject& b = Make("box10", {0, 0, 10}, false);
    b.layer = 2;
    b.AddComponent<BoxCollider>();
    SceneObject& r = Make("turned20", {0, 0, 20}, false);
    r.layer = 1;
    r.transform.SetLocalRotation(Quat::Euler(0, 45, 0));
    r.AddComponent<BoxCollider>().size = {2, 2, 2};
    // This sphere is nearer than all the others, so a ray that did not skip switched-off objects
    // would report it at 2.5.
    SceneObject& off = Make("off3", {0, 0, 3}, false);
    off.AddComponent<SphereCollider>();
    off.SwitchOff();
    Main().AwakenPending();
  }
};

TEST_F(RaycastTest, NearestHitWithinMaskAndDistance) {
  // A layer number is a bit position in the mask, so layer 2 is matched by 1 << 2 = 4.
  constexpr int kLayer1 = 1 << 1, kLayer2 = 1 << 2;
  struct Case {
    const char* what;
    Ray ray;
    float maxDistance;
    int mask;
    bool triggers;
    const char* hit;  // nullptr: no hit
    float distance;
  };
  // Distances run to the near surface: 5 - 0.5 = 4.5 for the sphere and 10 - 0.5 = 9.5 for the
  // box. A limit equal to the distance still hits. With a limit of 9 the layer 2 box is out of
  // reach, and the nearer sphere is masked out, so nothing is left.
  const Case cases[] = {
      {"nearest of all", {{0, 0, 0}, {0, 0, 1}}, Physics::kNoLimit, Physics::kAllLayers, true, "sphere5", 4.5f},
      {"direction of any length", {{0, 0, 0}, {0, 0, 7}}, Physics::kNoLimit, Physics::kAllLayers, true, "sphere5", 4.5f},
      {"mask skips the nearer layers", {{0, 0, 0}, {0, 0, 1}}, Physics::kNoLimit, kLayer2, true, "box10", 9.5f},
      {"too short to reach", {{0, 0, 0}, {0, 0, 1}}, 4.4f, Physics::kAllLayers, true, nullptr, 0},
      {"just long enough", {{0, 0, 0}, {0, 0, 1}}, 4.5f, Physics::kAllLayers, true, "sphere5", 4.5f},
      {"mask and distance together", {{0, 0, 0}, {0, 0, 1}}, 9.0f, kLayer2, true, nullptr, 0},
      {"starting inside a shape sees past it", {{0, 0, 5}, {0, 0, 1}}, Physics::kNoLimit, Physics::kAllLayers, true,
       "trigger8", 2.5f},
      {"triggers left out", {{0, 0, 5}, {0, 0, 1}}, Physics::kNoLimit, Physics::kAllLayers, false, "box10", 4.5f},
      {"turned box meets the ray at its corner", {{0, 0, 15}, {0, 0, 1}}, Physics::kNoLimit, kLayer1, true, "turned20",
       5.0f - 1.41421f},
      {"pointing away", {{0, 0, 0}, {0, 0, -1}}, Physics::kNoLimit, Physics::kAllLayers, true, nullptr, 0},
      {"passing beside", {{2, 0, 0}, {0, 0, 1}}, Physics::kNoLimit, Physics::kAllLayers, true, nullptr, 0},
      {"no direction", {{0, 0, 0}, {0, 0, 0}}, Physics::kNoLimit, Physics::kAllLayers, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = app.physics.Raycast(c.ray, c.maxDistance, c.mask, c.triggers);
    if (!c.hit) {
      // The name is read only when the expectation fails, which is when there is a hit to read it
      // from.
      EXPECT_FALSE(hit) << hit->object->name;
      continue;
    }
    // An assert, because the lines below dereference the hit. A miss ends the whole test,
    // including the cases still to come.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    // Distance is in world units whatever the length of the direction, hence the normalizing; the
    // case with length 7 depends on it.
    const Vec3 expected = c.ray.origin + c.ray.direction.Normalized() * c.distance;
    EXPECT_NEAR(Distance(hit->point, expected), 0.0f, 1e-4f);
    EXPECT_EQ(hit->collider->Object().name, c.hit);
  }
}

}  // namespace
}  // namespace kindling
