/*
 * Checks that renderers sharing a material see each other's changes.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.hpp"

namespace kindling {
namespace {

TEST(MaterialTest, NamedFloatsAreSharedByEveryRendererOfTheMaterial) {
  MeshRenderer a(MeshKind::Cylinder, Color{1, 0, 0, 1});
  MeshRenderer b;
  b.materials = a.materials;  // one material for a whole figure of sticks
  ASSERT_NE(a.GetMaterial(), nullptr);
  // The fallback is only returned, not stored, so HasFloat stays false.
  EXPECT_EQ(a.GetMaterial()->GetFloat("_Fill", 0.25f), 0.25f);
  EXPECT_FALSE(a.GetMaterial()->HasFloat("_Fill"));
  a.GetMaterial()->SetFloat("_Fill", 0.5f);
  a.GetMaterial()->SetFloat("_Fill", 0.75f);
  EXPECT_EQ(b.GetMaterial()->GetFloat("_Fill"), 0.75f);
  // Setting the same name twice replaces the value.
  EXPECT_EQ(b.GetMaterial()->Floats().size(), 1u);
  EXPECT_EQ(b.GetMaterial()->color, (Color{1, 0, 0, 1}));
  // An index past the list gives null.
  EXPECT_EQ(b.GetMaterial(1), nullptr);
}

}  // namespace
}  // namespace kindling
