#include "ui/reduced_motion_switch.hpp"

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {

void ReducedMotionSwitch::OnCreated() {
  if (_wired || !button) return;
  _wired = true;
  button->AddListener([this] { Toggle(); });
}

void ReducedMotionSwitch::Toggle() {
  App& app = App::Current();
  app.Store().SetInt(App::kReducedMotionKey, app.MotionReduced() ? 0 : 1);
  app.Store().Save();
  Show();
}

void ReducedMotionSwitch::Show() {
  const bool reduced = App::Current().MotionReduced();
  if (caption) caption->text = reduced ? "ON" : "OFF";
  if (face) face->color = reduced ? onColour : offColour;
}

void ReducedMotionSwitch::Describe(nlohmann::json& out) const {
  App& app = App::Current();
  out["reduced"] = app.MotionReduced();
  out["device"] = app.deviceReducesMotion;
  out["chosen"] = app.Store().GetInt(App::kReducedMotionKey, -1);
}

}  // namespace kindling
