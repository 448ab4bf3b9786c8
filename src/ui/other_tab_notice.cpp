/*
 * Passes the request to play here on to TabHandover, ignoring repeats once it has been made.
 */
#include "ui/other_tab_notice.hpp"

#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"
#include "platform/services/tab_handover.hpp"

namespace kindling {

void OtherTabNotice::PlayHere() {
  if (_asked) return;
  if (!TabHandover::Current) {
    // Returns with _asked still false, so a later call can try again.
    Log::Warning("other tab: nothing here can take play over");
    return;
  }
  _asked = true;
  TabHandover::Current->PlayHere();
}

void OtherTabNotice::Describe(nlohmann::json& out) const {
  out["text"] = kText;
  out["playHereAsked"] = _asked;
}

}  // namespace kindling
