/*
 * Builds draw lists from small scenes and compares them with matrices, poses and mesh indices
 * worked out apart. Build goes through the scene for one camera and returns the number of draws,
 * which are then read from the Solid and Transparent halves, each with a draw and an instance at
 * the same index. The list is kept between calls, so tests can change the scene and build again,
 * and the last one sets the kept list beside one made from nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/app/app.hpp"
#include "platform/render/camera.hpp"
#include "render_gl/mesh_library.hpp"
#include "render_gl/mesh_names.hpp"
#include "render_gl/world_draw_list.hpp"

namespace kindling {
namespace {

class WorldDrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs when the scene is loaded, so camera is null until LoadNow below and then points into
    // the scene.
    app.scenes.Register("World", [this](Scene& s) {
      SceneObject& eye = s.CreateObject("camera");
      camera = &eye.AddComponent<Camera>();
      camera->cullingMask = 1u;  // layer 0 only
    });
    app.scenes.LoadNow("World");
  }
  Scene& World() { return *app.scenes.Active(); }
  // Each renderer starts with a cube as its primitive; the mesh name decides what is drawn when
  // the library knows it.
  MeshRenderer& Renderer(const char* name, std::string_view mesh, Color color, SceneObject* parent = nullptr) {
    SceneObject& o = World().CreateObject(name, parent);
    auto& r = o.AddComponent<MeshRenderer>(MeshKind::Cube, color);
    r.meshName = std::string(mesh);
    return r;
  }
  // An unknown name gives names.size(), not -1, so it can't be mistaken for the index of a
  // primitive draw.
  static int IndexOf(std::string_view name) {
    const auto& names = MeshLibrary::Names();
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  }

  App app;
  Camera* camera = nullptr;
  WorldDrawList list = WorldDrawList::OfLibrary();
};

// What used to be rebuilt for every renderer every frame: the chain of local matrices.
TEST_F(WorldDrawListTest, AMatrixIsTheChainOfLocalMatrices) {
  SceneObject& top = World().CreateObject("top");
  top.transform.SetLocalPosition({1, 2, 3});
  top.transform.SetLocalEulerAngles({0, 90, 0});
  top.transform.SetLocalScale({2, 1, 0.5f});
  MeshRenderer& leaf = Renderer("leaf", meshes::kMatchStick, {1, 0, 0, 1}, &top);
  leaf.GetTransform().SetLocalPosition({0, 0, 4});
  leaf.GetTransform().SetLocalEulerAngles({30, 0, 10});
  leaf.GetTransform().SetLocalScale({1, 3, 1});
  app.Frame(1.0 / 60.0);

  ASSERT_EQ(list.Build(app.scenes, *camera), 1u);
  const WorldInstance& drawn = list.Solid().instances.front();
  const Transform& t = leaf.GetTransform();
  // Parent times child: a point goes through the leaf's matrix first and then through the
  // parent's. The other order would differ here, as the parent turns and scales unevenly.
  const Mat4 expected = Mat4::Trs(top.transform.LocalPosition(), top.transform.LocalRotation(), top.transform.LocalScale()) *
                        Mat4::Trs(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  for (int row = 0; row < 3; ++row) {
    // The instance keeps three rows of four and Mat4 keeps columns, so rows[0][3] is compared with
    // m[12], the x of the translation.
    for (int column = 0; column < 4; ++column) EXPECT_NEAR(drawn.rows[row][column], expected.m[column * 4 + row], 1e-4);
  }
  EXPECT_EQ(list.Solid().draws.front().model, IndexOf(meshes::kMatchStick));

  top.transform.SetLocalPosition(top.transform.LocalPosition().WithX(5));  // a parent moved by a direct write shows in the next list
  list.Build(app.scenes, *camera);
  // No frame runs between the write and this list. The parent's x goes from 1 to 5, so the leaf
  // moves by 4.
  EXPECT_NEAR(list.Solid().instances.front().rows[0][3], expected.m[12] + 4, 1e-4);
}

// Solid meshes come first and transparent ones after, each in scene order; what is not drawn
// is left out; a name the library lacks draws the renderer's primitive.
TEST_F(WorldDrawListTest, DrawsAreSplitByTransparencyInSceneOrder) {
  Renderer("solidA", meshes::kSquareTile, {1, 1, 1, 1});
  Renderer("glass", meshes::kSquareTile, {1, 1, 1, 0.5f});
  // A sphere rather than the default cube, so that the fallback is seen to take the renderer's own
  // kind.
  Renderer("solidB", "no_such_mesh", {1, 1, 1, 1}).mesh = MeshKind::Sphere;
  Renderer("shadow", meshes::kBlobShadow, {0, 0, 0, 1});
  Renderer("hidden", meshes::kSquareTile, {1, 1, 1, 1}).Object().SwitchOff();
  // The camera's mask has only bit 0 set, and layer 3 needs bit 3.
  Renderer("otherLayer", meshes::kSquareTile, {1, 1, 1, 1}).Object().layer = 3;
  Renderer("nothing", "", {1, 1, 1, 1}).mesh = MeshKind::None;
  Renderer("solidC", meshes::kSquareTile, {1, 1, 1, 1});
  app.Frame(1.0 / 60.0);

  for (int pass = 0; pass < 2; ++pass) {  // the same again from the kept lists
    // Eight renderers less the hidden one, the one on another layer and the one with no mesh leave
    // five: three solid and two transparent.
    EXPECT_EQ(list.Build(app.scenes, *camera), 5u);
    const auto& solid = list.Solid().draws;
    ASSERT_EQ(solid.size(), 3u);
    EXPECT_EQ(solid[0].model, IndexOf(meshes::kSquareTile));
    // -1 marks a draw with no library model, for which primitive counts.
    EXPECT_EQ(solid[1].model, -1);
    EXPECT_EQ(solid[1].primitive, MeshKind::Sphere);
    // The tiles on both sides of the sphere are the same mesh but stay apart: scene order is kept,
    // without grouping by mesh.
    EXPECT_TRUE(solid[2].SameMesh(solid[0]));
    EXPECT_FALSE(solid[1].SameMesh(solid[0]));
    const WorldDraws& transparent = list.Transparent();
    ASSERT_EQ(transparent.Size(), 2u);
    EXPECT_FLOAT_EQ(transparent.instances[0].alpha, 0.5f);
    EXPECT_EQ(transparent.draws[1].model, IndexOf(meshes::kBlobShadow));
    EXPECT_FLOAT_EQ(transparent.instances[1].alpha, 0.35f);  // a plain shadow whatever its colour says
  }
}

// A character is one draw per part, each moved by its pose.
TEST_F(WorldDrawListTest, ACharacterIsADrawPerPartInItsPose) {
  Renderer("worker", meshes::kWorker, {0, 0, 1, 1});  // no animator: standing idle
  app.Frame(1.0 / 60.0);
  const ModelData model = MeshLibrary::BuildNamed(meshes::kWorker);
  ASSERT_EQ(list.Build(app.scenes, *camera), model.parts.size());
  for (std::size_t i = 0; i < model.parts.size(); ++i) {
    EXPECT_EQ(list.Solid().draws[i].part, static_cast<int>(i));
    const Mat4 expected = CharacterPose::Evaluate("Idle", 0.0f).PartMatrix(model.parts[i].part);
    // The worker stands at the origin unturned, so a part's height in the world is that of its
    // pose matrix, m[13].
    EXPECT_NEAR(list.Solid().instances[i].rows[1][3], expected.m[13], 1e-4);
  }
}

// A list kept from frame to frame is the list made afresh, whatever changed in between, and a
// frame where nothing changed remakes nothing.
TEST_F(WorldDrawListTest, AKeptListIsTheListMadeAfresh) {
  MeshRenderer& a = Renderer("a", meshes::kSquareTile, {1, 0, 0, 1});
  MeshRenderer& b = Renderer("b", meshes::kSquareTile, {0, 1, 0, 1});
  MeshRenderer& glass = Renderer("glass", meshes::kSquareTile, {1, 1, 1, 0.5f});
  MeshRenderer& c = Renderer("c", "", {0, 0, 1, 1});
  Renderer("worker", meshes::kWorker, {0, 0, 1, 1});
  auto other = std::make_shared<Material>(Color{0.2f, 0.3f, 0.4f, 1});
  // Each change is made on top of those before it. The material other is shared: once a and b both
  // hold it, a change of its colour must reach both.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing", [] {}},
      {"a moved", [&] { a.GetTransform().SetLocalPosition(a.GetTransform().LocalPosition() + Vec3{1, 0, 0}); }},
      {"b's colour", [&] { b.GetMaterial()->color.g = 0.5f; }},
      {"a float set", [&] { b.GetMaterial()->SetFloat("_Fill", 0.3f); }},
      {"that float changed", [&] { b.GetMaterial()->SetFloat("_Fill", 0.6f); }},
      {"a second material", [&] { a.materials.push_back(other); }},
      {"its colour", [&] { other->color.r = 0.9f; }},
      {"a material swapped", [&] { b.materials[0] = other; }},
      {"b turned transparent", [&] { other->color.a = 0.4f; }},
      {"a switched off", [&] { a.Object().SwitchOff(); }},
      {"and on again", [&] { a.Object().SwitchOn(); }},
      {"another shape", [&] { glass.meshName = meshes::kBlobShadow; }},
      {"another primitive", [&] { c.mesh = MeshKind::Sphere; }},
      {"a new renderer", [&] { Renderer("d", meshes::kMatchStick, {1, 1, 0, 1}); }},
      {"c on another layer", [&] { c.Object().layer = 3; }},
  };
  // Gives the list something to keep before the first change.
  list.Build(app.scenes, *camera);
  for (const auto& [what, change] : changes) {
    change();
    app.Frame(1.0 / 60.0);
    WorldDrawList fresh = WorldDrawList::OfLibrary();
    ASSERT_EQ(list.Build(app.scenes, *camera), fresh.Build(app.scenes, *camera)) << what;
    for (auto pick : {&WorldDrawList::Solid, &WorldDrawList::Transparent}) {
      const WorldDraws& kept = (list.*pick)();
      const WorldDraws& made = (fresh.*pick)();
      ASSERT_EQ(kept.Size(), made.Size()) << what;
      for (std::size_t i = 0; i < kept.Size(); ++i) {
        EXPECT_TRUE(kept.draws[i].SameMesh(made.draws[i]) && kept.draws[i].primitive == made.draws[i].primitive) << what << " " << i;
        // Compared byte for byte, so even a difference in rounding fails.
        EXPECT_EQ(std::memcmp(&kept.instances[i], &made.instances[i], sizeof(WorldInstance)), 0) << what << " " << i;
      }
    }
  }
  app.Frame(1.0 / 60.0);
  list.Build(app.scenes, *camera);
  EXPECT_EQ(list.Remade(), 1u) << "only the worker, posed afresh";
}

}  // namespace
}  // namespace kindling
