/*
 * Turns attribution calls into records for the collector's sink, all stamped with the one time
 * given at construction. The settings store holds only the flag that the install was reported.
 */
#include "platform/services/attribution_service.hpp"

#include "platform/store/settings_store.hpp"

namespace kindling {

void CollectorAttribution::Send(std::string_view name, std::string_view parameter, std::string_view value) {
  if (!_collector.Ready()) return;
  _collector.Send(AnalyticsRecord{_time, std::string(name), std::string(parameter), std::string(value)});
}

void CollectorAttribution::OptIn() { Send("attribution_opt_in", {}, {}); }

void CollectorAttribution::Connect() {
  // Send drops events silently while the sink is not ready, so readiness is tested here too;
  // otherwise the install would be marked as reported without being sent.
  if (_store.GetInt(kInstallKey, 0) == 0 && _collector.Ready()) {
    Send("attribution_install", "campaign", _campaign);
    _store.SetInt(kInstallKey, 1);
  }
  Send("attribution_launch", "campaign", _campaign);
}

void CollectorAttribution::SendEvent(std::string_view name, std::optional<std::string_view> value) {
  if (value) {
    Send(name, "value", *value);
  } else {
    Send(name, {}, {});
  }
}

}  // namespace kindling
