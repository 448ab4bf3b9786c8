/*
 * Loads the render showcase scene into an App, runs a few frames and checks the triangles
 * WidgetBatch builds from its widgets. Build reads the live scene, so the tests change a widget or
 * canvas, build again and compare colours, vertex counts, buffer addresses or the answer of
 * Changed. The mesh is inspected in memory, so no GL context is needed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/app/app.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/text.hpp"
#include "render_gl/render_showcase.hpp"
#include "render_gl/widget_batch.hpp"
#include "render_gl/widget_look.hpp"

namespace kindling {
namespace {

// True when at least one vertex has the colour, with 1e-4 allowed per channel for float rounding.
bool HasColor(const UiMesh& mesh, Color c) {
  for (const UiVertex& v : mesh.vertices) {
    if (std::fabs(v.r - c.r) < 1e-4f && std::fabs(v.g - c.g) < 1e-4f && std::fabs(v.b - c.b) < 1e-4f && std::fabs(v.a - c.a) < 1e-4f) {
      return true;
    }
  }
  return false;
}

class WidgetBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    atlas.Build(std::vector<unsigned char>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    app.screenSize = {780, 1688};
    // The scene has to be registered before it can be loaded by name.
    RegisterRenderShowcase(app.scenes);
    app.scenes.LoadNow(kRenderShowcaseScene);
    for (int i = 0; i < 3; ++i) app.Frame(1.0 / 60.0);
  }
  App app;
  WidgetAtlas atlas;
  WidgetBatch batch;
};

TEST_F(WidgetBatchTest, ButtonsShowTheirStateOnTheirOwnImagesAndLabels) {
  const UiMesh& mesh = batch.Build(atlas, app.scenes, app.screenSize);
  const Color orange{0.98f, 0.62f, 0.18f, 1};
  // These buttons belong to no scene; they only carry a state into WidgetLook::Tint, so the
  // expected colours come from the look's own rules, not from copied numbers.
  Button normal, pressed, dead;
  pressed.SetPressed(true);
  dead.interactable = false;
  EXPECT_TRUE(HasColor(mesh, WidgetLook::Tint(orange, &normal)));   // Profit
  EXPECT_TRUE(HasColor(mesh, WidgetLook::Tint(orange, &pressed)));  // Speed, held down
  EXPECT_TRUE(HasColor(mesh, WidgetLook::Tint(orange, &dead)));     // Hire, not interactable
  // A label of the dead button greys with it; labels elsewhere keep their colour.
  EXPECT_TRUE(HasColor(mesh, WidgetLook::Tint({1, 1, 1, 1}, &dead, nullptr, WidgetLook::Part::Text)));
  EXPECT_TRUE(HasColor(mesh, {1.0f, 0.86f, 0.25f, 1}));  // the money label
}

TEST_F(WidgetBatchTest, ASwitchedOffCanvasHidesItsWidgetsButNotTheWorldsLabels) {
  // Takes the count as a number, because a later Build may reuse the mesh behind the reference.
  const std::size_t everything = batch.Build(atlas, app.scenes, app.screenSize).vertices.size();
  app.scenes.Active()->Find("Canvas")->GetComponent<Canvas>()->SetEnabled(false);
  const UiMesh& mesh = batch.Build(atlas, app.scenes, app.screenSize);
  EXPECT_LT(mesh.vertices.size(), everything);
  // Six characters with two triangles each, so 6 × 6 = 36 vertices.
  EXPECT_EQ(mesh.vertices.size(), 6u * 6u);  // "+12.5K" above the dropping worker
  // A label behind the camera is not drawn at all.
  app.scenes.Active()->Find("EarningPopup")->transform.SetLocalPosition({0, 20, -30});
  EXPECT_TRUE(batch.Build(atlas, app.scenes, app.screenSize).vertices.empty());
}

// The batch and the one before it take turns in two kept buffers.
TEST_F(WidgetBatchTest, SteadyFramesReuseTheirBuffers) {
  const void* first = batch.Build(atlas, app.scenes, app.screenSize).vertices.data();
  const void* second = batch.Build(atlas, app.scenes, app.screenSize).vertices.data();
  for (int i = 0; i < 30; ++i) {
    app.Frame(1.0 / 60.0);
    // A buffer that had to grow would move and show a third address.
    const void* now = batch.Build(atlas, app.scenes, app.screenSize).vertices.data();
    EXPECT_TRUE(now == first || now == second);
  }
}

// Only triangles that differ from the frame before's need sending.
TEST_F(WidgetBatchTest, SaysWhetherTheTrianglesChanged) {
  batch.Build(atlas, app.scenes, app.screenSize);
  EXPECT_TRUE(batch.Changed()) << "the first";
  batch.Build(atlas, app.scenes, app.screenSize);
  EXPECT_FALSE(batch.Changed());
  Text* popup = app.scenes.Active()->Find("EarningPopup")->GetComponent<Text>();
  // As long as the old text, so the vertex count stays equal and only a comparison of the vertices
  // themselves can find the change.
  popup->text = "+12.6K";
  batch.Build(atlas, app.scenes, app.screenSize);
  EXPECT_TRUE(batch.Changed()) << "a label's text";
  popup->color.a = 0.5f;
  batch.Build(atlas, app.scenes, app.screenSize);
  EXPECT_TRUE(batch.Changed()) << "a label's colour";
  batch.Build(atlas, app.scenes, app.screenSize);
  EXPECT_FALSE(batch.Changed());
  app.scenes.Active()->Find("Canvas")->GetComponent<Canvas>()->SetEnabled(false);
  batch.Build(atlas, app.scenes, app.screenSize);
  EXPECT_TRUE(batch.Changed()) << "fewer triangles";
}

}  // namespace
}  // namespace kindling
