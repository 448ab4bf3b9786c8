/*
 * Checks the triangles generated for images and panels, and the colours widgets take from their
 * button's state. The mesh tests share an atlas without a font, and mostly compare the covered
 * area or the vertex positions with what the fill, slicing or clipping should leave. The colour
 * tests call the tint function directly, changing one button step by step, so each expectation
 * depends on the states set before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/widgets/button.hpp"
#include "platform/widgets/state_colors.hpp"
#include "render_gl/ui_mesh.hpp"
#include "render_gl/widget_look.hpp"

namespace kindling {
namespace {

// Area covered by the mesh's triangles.
float Area(const UiMesh& mesh) {
  // Every three vertices form a triangle, whose area is half the cross product of two edges. The
  // absolute value makes the winding irrelevant, and triangles that overlap are counted twice.
  float area = 0;
  for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
    const UiVertex &a = mesh.vertices[i], &b = mesh.vertices[i + 1], &c = mesh.vertices[i + 2];
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

class UiMeshTest : public ::testing::Test {
 protected:
  void SetUp() override { atlas.Build({}); }
  WidgetAtlas atlas;  // no font, no art: boxes and the panel only
  UiMesh mesh;
  const Rect box{100, 50, 200, 100};
};

TEST_F(UiMeshTest, LinearFillsShowTheirShareFromTheirOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Rect expected;
  };
  // Origin 0 fills from the left or bottom and origin 1 from the right or top. A quarter of 200 is
  // 50, so from the right the fill starts at 300 - 50 = 250. Amounts outside 0 to 1 are clamped:
  // 1.7 gives the full box and -1 a width of 0.
  const Case cases[] = {{FillMethod::Horizontal, 0, 0.25f, {100, 50, 50, 100}}, {FillMethod::Horizontal, 1, 0.25f, {250, 50, 50, 100}},
                        {FillMethod::Vertical, 0, 0.5f, {100, 50, 200, 50}},    {FillMethod::Vertical, 1, 0.5f, {100, 100, 200, 50}},
                        {FillMethod::Horizontal, 0, 1.7f, {100, 50, 200, 100}}, {FillMethod::Horizontal, 0, -1.0f, {100, 50, 0, 100}}};
  for (const Case& c : cases) {
    EXPECT_EQ(FillRect(box, c.method, c.origin, c.amount), c.expected);
    Image image;
    image.filled = true;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    for (const char* sprite : {"", "panel"}) {
      image.sprite = sprite;
      // AddImage appends to the mesh, so without clearing it the area of the previous image would
      // be counted as well.
      mesh.Clear();
      mesh.AddImage(atlas, box, image, {1, 1, 1, 1}, 20.0f / UiMesh::kPanelCornerUnits);
      // The rounded panel loses its corners' cut-outs only in the texture, not in area.
      EXPECT_NEAR(Area(mesh), c.expected.width * c.expected.height, 1.0f) << sprite;
    }
  }
}

TEST_F(UiMeshTest, RadialFillsSweepTheirShareEitherWay) {
  Image image;
  image.filled = true;
  image.fillMethod = FillMethod::Radial360;
  for (float amount : {0.0f, 0.25f, 0.5f, 1.0f}) {
    image.fillAmount = amount;
    mesh.Clear();
    mesh.AddImage(atlas, box, image, {1, 1, 1, 1}, 0);
    // The share is one of area, not of outline: 0.25 of this 200 x 100 box is 5000. The tolerance
    // of 30 is small against the full 20000.
    EXPECT_NEAR(Area(mesh), box.width * box.height * amount, 30.0f) << amount;
  }
  // From the top, a quarter clockwise covers the upper right; anticlockwise the upper left.
  image.fillAmount = 0.25f;
  image.fillOrigin = 2;
  for (bool clockwise : {true, false}) {
    image.fillClockwise = clockwise;
    mesh.Clear();
    mesh.AddImage(atlas, box, image, {1, 1, 1, 1}, 0);
    for (const UiVertex& v : mesh.vertices) {
      // Every vertex, the centre included, must lie in the upper half; the two checks below then
      // tell the left quarter from the right.
      EXPECT_GE(v.y, box.Center().y - 0.01f);
      if (clockwise) { EXPECT_GE(v.x, box.Center().x - 0.01f); }
      if (!clockwise) { EXPECT_LE(v.x, box.Center().x + 0.01f); }
    }
  }
}

TEST_F(UiMeshTest, PanelCornersKeepTheirSizeAndClippingMovesTheAtlasWithIt) {
  Image panel;
  panel.sprite = "panel";
  mesh.AddImage(atlas, {0, 0, 400, 100}, panel, {1, 1, 1, 1}, 20.0f / UiMesh::kPanelCornerUnits);
  // Nine cells of two triangles each, so 54 vertices. The first cell is the bottom-left corner and
  // its first edge runs along x.
  ASSERT_EQ(mesh.vertices.size(), 9u * 6u);
  EXPECT_FLOAT_EQ(mesh.vertices[1].x - mesh.vertices[0].x, 20.0f);  // the bottom-left corner cell
  // A quad cut in half shows half of its texture.
  mesh.Clear();
  const Rect clip{0, 0, 50, 100};
  mesh.AddQuad({0, 0, 100, 100}, 0.0f, 0.0f, 1.0f, 1.0f, {1, 1, 1, 1}, &clip);
  float maxU = 0;
  for (const UiVertex& v : mesh.vertices) maxU = std::max(maxU, v.u);
  // The clip ends at x 50 of a quad 100 wide, so u must stop at 0.5. If only the positions were
  // cut, u would still reach 1 and the picture would be squeezed.
  EXPECT_FLOAT_EQ(maxU, 0.5f);
  mesh.Clear();
  const Rect outside{500, 500, 10, 10};
  mesh.AddQuad({0, 0, 100, 100}, 0, 0, 1, 1, {1, 1, 1, 1}, &outside);
  EXPECT_TRUE(mesh.vertices.empty());
}

TEST(WidgetLookTest, ButtonsShowPressedAndNotInteractable) {
  const Color orange{1.0f, 0.6f, 0.2f, 1};
  Button button;
  EXPECT_EQ(WidgetLook::Tint(orange, nullptr), orange);
  EXPECT_EQ(WidgetLook::Tint(orange, &button), orange);
  button.SetPressed(true);
  const Color pressed = WidgetLook::Tint(orange, &button);
  EXPECT_LT(pressed.r, orange.r);
  EXPECT_EQ(pressed.a, orange.a);
  EXPECT_EQ(WidgetLook::Tint(orange, &button, nullptr, WidgetLook::Part::Text), orange);  // labels keep theirs
  // The button is still pressed from above, so this also checks that the disabled look wins over
  // the pressed one.
  button.interactable = false;  // a dead button never looks pressed: slate under light labels
  EXPECT_EQ(WidgetLook::Tint(orange, &button), WidgetLook::kDisabledFace);
  EXPECT_EQ(WidgetLook::Tint(orange, &button, nullptr, WidgetLook::Part::Text), WidgetLook::kDisabledText);
  EXPECT_LT(WidgetLook::Tint(orange, &button, nullptr, WidgetLook::Part::Icon).a, orange.a);
}

TEST(WidgetLookTest, StateColoursPickOnePerStateAndFinishedIsNotDisabled) {
  StateColors states;
  states.pressed = {0.1f, 0, 0, 1};
  states.disabled = {0, 0.1f, 0, 1};
  states.finished = {0, 0, 0.1f, 1};
  const Color normal{1, 1, 1, 0.5f};
  Button button;
  EXPECT_EQ(WidgetLook::Tint(normal, &button, &states), normal);
  button.SetPressed(true);
  // Red, green and blue come from the state's colour but alpha from the normal one, so the result
  // has 0.5 and not the state's 1.
  EXPECT_EQ(WidgetLook::Tint(normal, &button, &states), (Color{0.1f, 0, 0, 0.5f}));  // the fade stays
  button.SetPressed(false);
  button.interactable = false;
  EXPECT_EQ(WidgetLook::Tint(normal, &button, &states), (Color{0, 0.1f, 0, 0.5f}));
  // The button is still not interactable here, so finished has to be tested before disabled for
  // this colour to come out.
  button.finished = true;
  EXPECT_EQ(WidgetLook::Tint(normal, &button, &states), (Color{0, 0, 0.1f, 0.5f}));
}

}  // namespace
}  // namespace kindling
