#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/analytics_sink.hpp"

namespace kindling {

class SettingsStore;
class DateTime;

// The install-attribution service: which campaign brought a player. Connecting reports the
// install (the first connect of an installation) and every launch; the player's consent is
// passed on before.
class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void OptIn() = 0;
  virtual void Connect() = 0;
  virtual void SendEvent(std::string_view name, std::optional<std::string_view> value) = 0;
};

// The back end that reports to the collector through its sink: "attribution_install" (once
// per installation, kept in the store), "attribution_launch" with the parameter "campaign",
// "attribution_opt_in", and named events with the parameter "value" when they have one.
class CollectorAttribution : public AttributionService {
 public:
  static constexpr const char* kInstallKey = "attribution_install";

  CollectorAttribution(AnalyticsSink& collector, SettingsStore& store, std::string time, std::string campaign)
      : _collector(collector), _store(store), _time(std::move(time)), _campaign(std::move(campaign)) {}

  void OptIn() override;
  void Connect() override;
  void SendEvent(std::string_view name, std::optional<std::string_view> value) override;

 private:
  void Send(std::string_view name, std::string_view parameter, std::string_view value);

  AnalyticsSink& _collector;
  SettingsStore& _store;
  std::string _time;
  std::string _campaign;
};

}  // namespace kindling
