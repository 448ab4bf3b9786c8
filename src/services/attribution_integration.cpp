/*
 * Reports launches, consent and events through a service object built for a single use. OnCreated
 * validates the configured key and schedules the first Connect; OnAppPause connects again on
 * return. Connect, GrantGDPR and SendEvent each ask Service for a new object, so a collector that
 * appears later is picked up without a restart, and a null result means attribution is off.
 */
#include "services/attribution_integration.hpp"

#include <nlohmann/json.hpp>

#include "core/analytic_events.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/services/attribution_service.hpp"
#include "platform/services/campaign_parameters.hpp"
#include "platform/services/collector_sink.hpp"
#include "platform/services/services_config.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {

// The comparisons are plain ASCII ranges, independent of the locale; one lower-case letter is
// enough to refuse the key.
bool AttributionIntegration::IsKey(std::string_view key) {
  if (key.size() != 32) return false;
  for (const char c : key) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void AttributionIntegration::OnCreated() {
  if (instance && instance != this) {
    Destroy(Object());
    return;
  }
  instance = this;
  const nlohmann::json& section = ServicesConfig::CurrentSection("attribution");
  auto key = section.find("apiKey");
  // The type is tested before get_ref, which throws on a value that is not a string. A missing key
  // leaves `_apiKey` empty without a warning; one of the wrong shape is reported, but its text is
  // kept out of the log.
  if (key != section.end() && key->is_string() && IsKey(key->get_ref<const std::string&>())) {
    _apiKey = key->get<std::string>();
  } else if (key != section.end()) {
    Log::Warning("attribution: the configured key is not 32 upper-case letters and digits; attribution is off");
  }
  CallLater("Connect", kFirstConnectSeconds, [this] { Connect(); });
}

void AttributionIntegration::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

// Connects at once, even if the first timed connect has not happened yet.
void AttributionIntegration::OnAppPause(bool paused) {
  if (!paused) Connect();
}

std::unique_ptr<AttributionService> AttributionIntegration::Service() const {
  CollectorSink* collector = AnalyticEvents::instance ? AnalyticEvents::instance->Collector() : nullptr;
  if (_apiKey.empty() || !collector) return nullptr;
  App& app = App::Current();
  // The current wall time is passed in as text here, so an object kept for later use would carry
  // an old time.
  return std::make_unique<CollectorAttribution>(*collector, app.Store(), FormatRoundTrip(app.Wall().Now()),
                                                CampaignParameters());
}

void AttributionIntegration::Connect() {
  std::unique_ptr<AttributionService> service = Service();
  if (!service) {
    Log::Info("attribution: no key or no collector; not connected");
    return;
  }
  // Consent is passed on before the connect, through a separate service object that GrantGDPR
  // builds itself.
  if (Preferences::Instance().gdpr_accepted == 1) GrantGDPR();
  Log::Info("attribution: connecting");
  service->Connect();
  // Counts the calls made, not confirmations: Connect returns nothing to check.
  ++_connects;
  Log::Info("attribution: connected");
}

// Does nothing when there is no service, unlike SendEvent, which logs an error because an event is
// lost.
void AttributionIntegration::GrantGDPR() {
  if (std::unique_ptr<AttributionService> service = Service()) service->OptIn();
}

void AttributionIntegration::SendEvent(std::string_view eventName, std::optional<std::string_view> value) {
  std::unique_ptr<AttributionService> service = Service();
  if (!service) {
    Log::Error("attribution: no key; the event " + std::string(eventName) + " cannot be sent");
    return;
  }
  service->SendEvent(eventName, value);
}

void AttributionIntegration::Describe(nlohmann::json& out) const {
  out["keySet"] = !_apiKey.empty();
  out["connects"] = _connects;
  out["campaign"] = CampaignParameters();
}

}  // namespace kindling
