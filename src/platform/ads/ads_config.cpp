/*
 * Turns the "ads" section into an AdsConfig that starts out with its defaults. Each reader looks
 * up one key and overwrites its field when the value fits; a missing key is passed over silently,
 * and a bad one is logged through Complain. One bad value therefore does not stop the rest from
 * being read.
 */
#include "platform/ads/ads_config.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"
#include "platform/services/services_config.hpp"

namespace kindling {
namespace {

void Complain(const std::string& key, const char* wanted) {
  Log::Warning("services configuration: ads." + key + " must be " + wanted + "; using the default");
}

// `prefix` serves only the log message, so that a nested key shows its full path, such as
// ads.house.countryCode.
void ReadText(const nlohmann::json& from, const char* key, std::string& into, const std::string& prefix = {}) {
  auto found = from.find(key);
  if (found == from.end()) return;
  if (found->is_string()) {
    into = found->get<std::string>();
  } else {
    Complain(prefix + key, "a text");
  }
}

void ReadNumber(const nlohmann::json& from, const char* key, float& into, float lo, float hi, const std::string& prefix) {
  auto found = from.find(key);
  if (found == from.end()) return;
  // Anything that is not a number becomes NaN, so the finite check below refuses it together with
  // real numbers that are out of bounds.
  const double value = found->is_number() ? found->get<double>() : std::nan("");
  // Both bounds are allowed: a fillRate of 0 or 1 is kept, 1.01 is refused.
  if (std::isfinite(value) && value >= lo && value <= hi) {
    into = static_cast<float>(value);
  } else {
    Complain(prefix + key, ("a number from " + std::to_string(lo) + " to " + std::to_string(hi)).c_str());
  }
}

void ReadHouse(const nlohmann::json& from, HouseAdsConfig& house) {
  const std::string prefix = "house.";
  ReadNumber(from, "initSeconds", house.initSeconds, 0.0f, 600.0f, prefix);
  ReadNumber(from, "loadSeconds", house.loadSeconds, 0.0f, 600.0f, prefix);
  ReadNumber(from, "fillRate", house.fillRate, 0.0f, 1.0f, prefix);
  ReadNumber(from, "failureRate", house.failureRate, 0.0f, 1.0f, prefix);
  ReadNumber(from, "interstitialSeconds", house.interstitialSeconds, 0.0f, 120.0f, prefix);
  ReadNumber(from, "rewardedSeconds", house.rewardedSeconds, 0.0f, 120.0f, prefix);
  // ReadNumber writes floats, so the default goes in and comes back unchanged if the key is
  // missing or refused. The cast drops a fraction: 2.7 becomes 2.
  float repeats = static_cast<float>(house.repeatCallbacks);
  ReadNumber(from, "repeatCallbacks", repeats, 0.0f, 5.0f, prefix);
  house.repeatCallbacks = static_cast<int>(repeats);
  float seed = static_cast<float>(house.seed);
  // Whole numbers up to this bound fit a float exactly, so the seed survives the detour.
  ReadNumber(from, "seed", seed, 0.0f, 1.0e6f, prefix);
  house.seed = static_cast<std::uint64_t>(seed);
  ReadText(from, "countryCode", house.countryCode, prefix);

  std::string dialog;
  ReadText(from, "consentDialog", dialog, prefix);
  if (dialog == "applies") {
    house.consentDialog = ConsentDialogState::Applies;
  } else if (dialog == "doesNotApply") {
    house.consentDialog = ConsentDialogState::DoesNotApply;
  } else if (dialog == "unknown") {
    house.consentDialog = ConsentDialogState::Unknown;
  } else if (!dialog.empty()) {
    // An empty `dialog` means the key was missing or already complained about by ReadText, so only
    // a non-empty unknown word is logged here.
    Complain(prefix + "consentDialog", "applies, doesNotApply or unknown");
  }

  auto creatives = from.find("creatives");
  if (creatives == from.end()) return;
  if (!creatives->is_array()) return Complain(prefix + "creatives", "a list");
  for (const nlohmann::json& entry : *creatives) {
    if (!entry.is_object() || !entry.contains("title") || !entry["title"].is_string() ||
        (entry.contains("text") && !entry["text"].is_string())) {
      Complain(prefix + "creatives[]", "an object with a title text and an optional text");
      // Drops this entry alone; the good ones around it still count.
      continue;
    }
    house.creatives.push_back({entry["title"].get<std::string>(), entry.value("text", std::string())});
  }
}

}  // namespace

AdsConfig AdsConfig::FromJson(const nlohmann::json& section) {
  AdsConfig config;
  // A section that is not an object, null included, gives all defaults without a log line.
  if (!section.is_object()) return config;
  ReadText(section, "sdkKey", config.sdkKey);
  ReadText(section, "interstitialUnit", config.interstitialUnit);
  ReadText(section, "rewardedUnit", config.rewardedUnit);
  ReadText(section, "bannerUnit", config.bannerUnit);
  ReadText(section, "privacyPolicyUrl", config.privacyPolicyUrl);
  auto house = section.find("house");
  if (house != section.end()) {
    if (house->is_object()) {
      ReadHouse(*house, config.house);
    } else {
      Complain("house", "an object");
    }
  }
  return config;
}

AdsConfig AdsConfig::Current() { return FromJson(ServicesConfig::CurrentSection("ads")); }

}  // namespace kindling
