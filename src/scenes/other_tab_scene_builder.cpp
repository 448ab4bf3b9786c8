/*
 * Builds the screen of a waiting tab: a stretched, dimmed root carries the canvas and the notice
 * script, and one window on it holds two texts and a button. A tap on the button goes straight to
 * the notice.
 */
#include "scenes/other_tab_scene_builder.hpp"

#include "platform/widgets/canvas.hpp"
#include "scenes/screen_builder.hpp"
#include "ui/other_tab_notice.hpp"

namespace kindling {

using namespace screen;

void BuildOtherTabScene(Scene& scene) {
  ScreenBuilder b(scene);
  SceneObject& root = scene.CreateObject("otherTabScreen");
  root.AddComponent<Canvas>();
  root.AddComponent<RectLayout>().Stretch();
  ScreenBuilder::Box(root, kDimColour);
  auto& notice = root.AddComponent<OtherTabNotice>();
  SceneObject& window = b.Node(&root, "otherTabWindow", kCentre, kCentre, {0, 0}, {960, 720});
  ScreenBuilder::Box(window, kWindowColour).sprite = "card";
  window.AddComponent<DropShadow>().sprite = "shadow";
  b.Label(window, "otherTabText", OtherTabNotice::kText, 64.0f, kTop, {0, -150}, {860, 200});
  b.Label(window, "otherTabHint", OtherTabNotice::kHint, 44.0f, kTop, {0, -330}, {860, 140});
  // The lambda refers to the component itself, not to the local name, so it stays usable after
  // this function returns.
  b.MakeButton(window, "playHereButton", "PLAY HERE", kOfferColour, kBottom, kBottom, {0, 70}, {640, 150},
               [&notice] { notice.PlayHere(); });
}

}  // namespace kindling
