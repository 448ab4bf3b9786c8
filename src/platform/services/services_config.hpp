#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kindling {

// The services configuration: addresses, keys and provider settings that the people who run the
// game change without a new build. One top-level object per service; each service reads its own
// section with its own typed reader and falls back to its defaults for anything absent.
class ServicesConfig {
 public:
  // Installed by the apps at start; null in tests that do not set one (every reader then
  // uses its defaults).
  static inline const ServicesConfig* Current = nullptr;

  // A missing or unreadable file, or one that is not a JSON object, is logged and gives an
  // empty configuration: the game still starts.
  static ServicesConfig Load(const std::string& path);
  static ServicesConfig FromText(std::string_view text, std::string_view origin = "text");

  // The named section, or an empty object when it is absent or not an object.
  const nlohmann::json& Section(std::string_view name) const;
  // The section of Current, or an empty object when none is installed.
  static const nlohmann::json& CurrentSection(std::string_view name);

 private:
  nlohmann::json _root = nlohmann::json::object();
};

}  // namespace kindling
