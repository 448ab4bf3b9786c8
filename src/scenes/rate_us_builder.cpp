/*
 * Builds two yes-or-no panels through one shared helper and hands them to a RateUsManager. The
 * manager is created first because the four button callbacks point at it. Both panels start
 * switched off, and where an orientation script is given it receives each window with one place
 * for an upright screen and one for a wide screen.
 */
#include "scenes/rate_us_builder.hpp"

#include <functional>
#include <string>

#include "scenes/screen_builder.hpp"
#include "services/rate_us_manager.hpp"
#include "ui/screen_orientation.hpp"

namespace kindling {
namespace {

using namespace screen;

constexpr Color kQuietColour{0.36f, 0.33f, 0.31f, 1.0f};  // the answer that asks nothing more
constexpr Vec2 kWindowSize{900, 760};
// On a wide screen the window stands in the panels' column under the bars, as every panel does.
constexpr ScreenOrientation::Place kUpright{kCentre, kCentre, kCentre, {0, 0}, kWindowSize};
// Measured from the middle of the parent's right edge: the centre sits 598 units in, so the 900
// wide window spans from 1048 to 148 units inside that edge.
constexpr ScreenOrientation::Place kInColumn{{1, 0.5f}, {1, 0.5f}, kCentre, {-598, -66}, kWindowSize};

// A small window in front of a dim backdrop with a question and two answers, switched off.
SceneObject& Question(ScreenBuilder& b, SceneObject& panels, const std::string& name, std::string title,
                      std::string text, std::string yes, std::function<void()> onYes, std::string no,
                      std::function<void()> onNo, const std::string& yesName, const std::string& noName,
                      ScreenOrientation* orientation) {
  SceneObject& panel = b.Stretched(&panels, name);
  ScreenBuilder::Box(panel, kDimColour);
  SceneObject& window = b.Node(&panel, name + "Window", kCentre, kCentre, {0, 0}, kWindowSize);
  // Without an orientation script the window keeps the centred place it was built with.
  if (orientation) orientation->widgets.push_back({window.GetComponent<RectLayout>(), kUpright, kInColumn});
  ScreenBuilder::Box(window, kWindowColour).sprite = "card";
  window.AddComponent<DropShadow>().sprite = "shadow";
  b.Label(window, name + "Title", std::move(title), 68.0f, kTop, {0, -110}, {820, 120});
  b.Label(window, name + "Text", std::move(text), 46.0f, kCentre, {0, 60}, {800, 200});
  // Offsets of 200 to either side with buttons 360 wide leave a gap of 40: this one spans -380 to
  // -20, the other 20 to 380.
  b.MakeButton(window, yesName, std::move(yes), kOfferColour, kBottom, kBottom, {-200, 70}, {360, 150}, std::move(onYes));
  b.MakeButton(window, noName, std::move(no), kQuietColour, kBottom, kBottom, {200, 70}, {360, 150}, std::move(onNo));
  panel.SwitchOff();
  return panel;
}

}  // namespace

void BuildRateUsPanels(Scene& scene, SceneObject& panels, ScreenOrientation* orientation) {
  ScreenBuilder b(scene);
  RateUsManager& manager = scene.CreateObject("RateUsManager", &panels).AddComponent<RateUsManager>();
  // The callbacks copy this pointer, so they outlast this function but need the manager to live as
  // long as the buttons.
  RateUsManager* m = &manager;
  manager.likeGamePanel = &Question(b, panels, "likeGamePanel", "ENJOYING KINDLING?", "Do you like the game so far?",
                                    "YES!", [m] { m->ClickOnLikeGamePanel(); }, "NO", [m] { m->NoLikeGameButtonClick(); },
                                    "likeYesButton", "likeNoButton", orientation);
  manager.rateUsPanel = &Question(b, panels, "rateUsPanel", "RATE US", "Would you give us a rating in the store?",
                                  "RATE NOW", [m] { m->ClickOnRateUsPanel(); }, "NOT NOW",
                                  [m] { m->NoRateUsButtonClick(); }, "rateNowButton", "rateLaterButton", orientation);
}

}  // namespace kindling
