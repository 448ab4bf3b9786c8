/*
 * Reads the motion setting in force from the App and stores its opposite as the player's choice.
 */
#include "ui/reduced_motion_switch.hpp"

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"

namespace kindling {

bool ReducedMotionSwitch::IsOn() const { return App::Current().MotionReduced(); }

void ReducedMotionSwitch::Flip() {
  App& app = App::Current();
  // Explicitly 0 or 1, since an absent value reads as -1 in Describe.
  app.Store().SetInt(App::kReducedMotionKey, app.MotionReduced() ? 0 : 1);
  app.Store().Save();
}

void ReducedMotionSwitch::Describe(nlohmann::json& out) const {
  App& app = App::Current();
  out["reduced"] = app.MotionReduced();
  out["device"] = app.deviceReducesMotion;
  out["chosen"] = app.Store().GetInt(App::kReducedMotionKey, -1);
}

}  // namespace kindling
