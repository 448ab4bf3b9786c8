/*
 * Turns the device's insets from pixels into shares of the screen and writes them into the anchors
 * of the RectLayout beside it on each late frame, so anchors set elsewhere do not last.
 */
#include "platform/widgets/safe_area.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/rect_layout.hpp"

namespace kindling {
namespace {
// Insets beyond this share of the screen are a bad report, not a device.
constexpr float kMaxShare = 0.4f;

float Share(float pixels, float screen) {
  // With each side capped at 0.4, opposite anchors stay at least 0.2 of the screen apart and
  // cannot cross.
  const float share = screen > 0 ? pixels / screen : 0.0f;
  return share > 0 ? std::min(share, kMaxShare) : 0.0f;  // also a NaN to 0
}
}  // namespace

void SafeArea::Fit() {
  RectLayout* rect = Object().GetComponent<RectLayout>();
  App* app = App::CurrentOrNull();
  if (!rect || !app) return;
  const ScreenInsets& in = app->safeInsets;
  const Vec2 screen = app->screenSize;
  rect->anchorMin = {Share(in.left, screen.x), Share(in.bottom, screen.y)};
  // A 96-pixel top inset on a 1920-pixel screen is a share of 0.05, so the upper anchor drops to
  // 0.95.
  rect->anchorMax = {1.0f - Share(in.right, screen.x), 1.0f - Share(in.top, screen.y)};
}

void SafeArea::Describe(nlohmann::json& out) const {
  const RectLayout* rect = Object().GetComponent<RectLayout>();
  App* app = App::CurrentOrNull();
  if (app) {
    const ScreenInsets& in = app->safeInsets;
    out["insets"] = {{"top", in.top}, {"right", in.right}, {"bottom", in.bottom}, {"left", in.left}};
  }
  if (rect) {
    out["anchorMin"] = {rect->anchorMin.x, rect->anchorMin.y};
    out["anchorMax"] = {rect->anchorMax.x, rect->anchorMax.y};
  }
}

}  // namespace kindling
