/*
 * Builds the primitive and named meshes and checks their geometry against what the rest of the
 * game assumes: whole triangles, 16-bit indices, unit normals and fixed sizes. Most checks reduce
 * a model to its bounding box and compare the extents. The others read the vertices' material mix
 * or the list of character parts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render_gl/character_pose.hpp"
#include "render_gl/mesh_library.hpp"
#include "render_gl/mesh_names.hpp"

namespace kindling {
namespace {

struct Bounds {
  // The box starts inside out, so the first point added replaces both corners. With no points it
  // stays that way, and max minus min is a large negative number.
  Vec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  void Add(Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
};

Bounds BoundsOf(const ModelData& model) {
  Bounds b;
  for (const ModelPart& part : model.parts)
    for (const MeshVertex& v : part.mesh.vertices) b.Add(v.position);
  return b;
}

TEST(MeshLibraryTest, EveryShapeBuildsWholeTrianglesWithUnitNormals) {
  std::vector<MeshData> meshes;
  // Kinds are walked by number from 1 up to Quad, so value 0 is skipped. A kind added after Quad
  // would not be covered by this loop.
  for (int k = 1; k <= static_cast<int>(MeshKind::Quad); ++k) meshes.push_back(MeshLibrary::BuildPrimitive(static_cast<MeshKind>(k)));
  for (std::string_view name : MeshLibrary::Names()) {
    ModelData model = MeshLibrary::BuildNamed(name);
    ASSERT_FALSE(model.parts.empty()) << name;
    for (ModelPart& part : model.parts) meshes.push_back(std::move(part.mesh));
  }
  for (const MeshData& m : meshes) {
    ASSERT_FALSE(m.Empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Indices are 16-bit, so the highest vertex they can name is 65535. A larger mesh would have
    // vertices no triangle could reach.
    ASSERT_LT(m.vertices.size(), 65536u);
    for (std::uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const MeshVertex& v : m.vertices) ASSERT_NEAR(v.normal.Length(), 1.0f, 1e-3f);
  }
  EXPECT_TRUE(MeshLibrary::BuildNamed("no such mesh").parts.empty());
}

TEST(MeshLibraryTest, PiecesHaveTheSizesTheLevelsAreLaidOutFor) {
  // Level pictures place a stick as 1.0 along x with its head at +x, a tile as 1 x 1.
  const Bounds stick = BoundsOf(MeshLibrary::BuildNamed(meshes::kMatchStick));
  EXPECT_NEAR(stick.min.x, 0.0f, 0.02f);
  EXPECT_NEAR(stick.max.x, 1.0f, 0.02f);
  EXPECT_LE(stick.max.z - stick.min.z, 0.16f);
  EXPECT_GE(stick.min.y, 0.0f);
  // The templates' own piece names draw the same shapes.
  const Bounds levelStick = BoundsOf(MeshLibrary::BuildNamed(meshes::kLevelStick));
  // Compared exactly, not within a tolerance, because both names must give the same shape.
  EXPECT_EQ(levelStick.max.x, stick.max.x);
  EXPECT_FALSE(MeshLibrary::BuildNamed(meshes::kLevelSquare).parts.empty());
  EXPECT_FALSE(MeshLibrary::BuildNamed(meshes::kLevelJigsaw).parts.empty());
  const Bounds tile = BoundsOf(MeshLibrary::BuildNamed(meshes::kSquareTile));
  EXPECT_NEAR(tile.max.x - tile.min.x, 1.0f, 0.05f);
  EXPECT_NEAR(tile.max.z - tile.min.z, 1.0f, 0.05f);
  const Bounds nail = BoundsOf(MeshLibrary::BuildNamed(meshes::kNail));
  EXPECT_NEAR(nail.max.x - nail.min.x, 0.25f, 0.01f);
  for (auto name : {meshes::kCandle, meshes::kRocket}) {
    const Bounds b = BoundsOf(MeshLibrary::BuildNamed(name));
    // Only the wider side of the footprint counts, so it may be anything from 0.32 to 0.48.
    EXPECT_NEAR(std::max(b.max.x - b.min.x, b.max.z - b.min.z), 0.4f, 0.08f) << name;
  }
}

TEST(MeshLibraryTest, TheStickHeadTakesTheMaterialColourAndTheBodyStaysWood) {
  const ModelData stick = MeshLibrary::BuildNamed(meshes::kMatchStick);
  // The two flags need just one matching vertex each, while the check inside the loop holds for
  // every vertex below x 0.5. Vertices from 0.5 to 0.95 are not looked at, which leaves room for
  // the change from wood to head.
  bool head = false, body = false;
  for (const MeshVertex& v : stick.parts[0].mesh.vertices) {
    if (v.position.x > 0.95f) head = head || v.materialMix == 1.0f;
    if (v.position.x < 0.5f) body = body || v.materialMix > 1.5f;  // second material, else wood
    if (v.position.x < 0.5f) { EXPECT_NE(v.materialMix, 1.0f); }
  }
  EXPECT_TRUE(head);
  EXPECT_TRUE(body);
}

TEST(MeshLibraryTest, TheWorkerIsACharacterWithEveryLimbStandingOnTheGround) {
  const ModelData worker = MeshLibrary::BuildNamed(meshes::kWorker);
  EXPECT_TRUE(worker.animated);
  std::vector<CharacterPart> parts;
  for (const ModelPart& p : worker.parts) parts.push_back(p.part);
  for (CharacterPart p : {CharacterPart::Body, CharacterPart::LegLeft, CharacterPart::LegRight, CharacterPart::ArmLeft,
                          CharacterPart::ArmRight}) {
    // Each limb must appear at least once; extra parts or repeats are allowed.
    EXPECT_NE(std::find(parts.begin(), parts.end(), p), parts.end());
  }
  const Bounds b = BoundsOf(worker);
  EXPECT_NEAR(b.min.y, 0.0f, 0.01f);
  EXPECT_GT(b.max.y, 1.2f);
  EXPECT_LT(b.max.x - b.min.x, 0.75f);  // fits the 0.75 spacing of the queue line
}

}  // namespace
}  // namespace kindling
