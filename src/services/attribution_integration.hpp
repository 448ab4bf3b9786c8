#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class AttributionService;

// Tells the attribution service (the collector here) about the install and every launch,
// with the campaign that brought the player: 15 s of game time after start and whenever the
// app comes back from a pause, passing on the player's consent (`gdpr_accepted`). Its key is
// configuration ("attribution": {"apiKey": ...}), never logged or shown. App-wide; a later
// copy removes itself.
class AttributionIntegration : public Component {
 public:
  static inline AttributionIntegration* instance = nullptr;
  static constexpr float kFirstConnectSeconds = 15.0f;

  // A key is 32 upper-case letters and digits; anything else counts as no key.
  static bool IsKey(std::string_view key);

  void OnCreated() override;
  void OnDestroyed() override;
  void OnAppPause(bool paused) override;

  void Connect();
  void GrantGDPR();
  void SendEvent(std::string_view eventName, std::optional<std::string_view> value);

  const char* DescribedName() const override { return "AttributionIntegration"; }
  void Describe(nlohmann::json& out) const override;

 private:
  // The service for the key, fetched anew for every use; null without a key or a collector.
  std::unique_ptr<AttributionService> Service() const;

  std::string _apiKey;
  int _connects = 0;
};

}  // namespace kindling
