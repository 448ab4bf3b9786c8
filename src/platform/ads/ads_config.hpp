#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ads/ad_service.hpp"

namespace kindling {

// One full-screen advertisement of our own: a headline and a line under it.
struct HouseCreative {
  std::string title;
  std::string text;
};

// How the built-in provider behaves; tests make it slow, unreliable or repetitive.
struct HouseAdsConfig {
  float initSeconds = 0.0f;  // until the initialised callback, real time
  float loadSeconds = 1.0f;  // until a load answers, real time
  float fillRate = 1.0f;     // share of loads that find an advertisement
  float failureRate = 0.0f;  // share of loads that fail outright
  int repeatCallbacks = 0;   // extra copies of every callback, as some networks send
  float interstitialSeconds = 5.0f;  // until the close button shows
  float rewardedSeconds = 5.0f;      // until the reward is earned
  ConsentDialogState consentDialog = ConsentDialogState::Applies;
  std::string countryCode = "ZZ";
  std::uint64_t seed = 1;
  std::vector<HouseCreative> creatives;
};

// The "ads" section of the services configuration: the network's key and unit identifiers,
// the privacy-policy address and the built-in provider's behaviour. A value of the wrong type
// or out of its range is logged and its default kept.
struct AdsConfig {
  std::string sdkKey;
  std::string interstitialUnit;
  std::string rewardedUnit;
  std::string bannerUnit;
  std::string privacyPolicyUrl;
  HouseAdsConfig house;

  static AdsConfig FromJson(const nlohmann::json& section);
  // The section of the installed services configuration.
  static AdsConfig Current();
};

}  // namespace kindling
