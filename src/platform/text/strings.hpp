#pragma once
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace kindling {

// The player-facing texts of one language, looked up by key. A key the language lacks falls
// back to English; one missing from both shows as the key itself. Either is logged once.
class Strings {
 public:
  static constexpr std::string_view kEnglish = "en";
  // The device setting holding the player's choice, one of kLanguages.
  static constexpr const char* kLanguageKey = "Language";
  // The languages the game ships, by the names of their tables (LANG.json).
  static constexpr std::string_view kLanguages[] = {"en", "es", "pt-BR"};

  // The language to show: `chosen` when it is one of ours, else the first of the device's
  // languages we ship (by its exact name, then by its first part: "es-MX" is Spanish, any
  // Portuguese is pt-BR), else English. Device names may be "es-ES", "es_ES.UTF-8" or "pt".
  static std::string_view Choose(std::string_view chosen, std::span<const std::string> device);

  // Reads English and `language` from FOLDER/LANG.json (flat objects of key -> text). A table
  // that is missing or not such an object is logged and left empty.
  void Load(const std::string& folder, std::string_view language);
  bool Loaded() const { return !_language.empty(); }
  std::string_view Language() const { return _language; }

  const std::string& Get(std::string_view key) const;

  // One set of texts for the process.
  static Strings& Current();

  const char* DescribedName() const { return "Strings"; }
  // {"language", "keys", "missing": keys looked up that the language lacks}
  void Describe(nlohmann::json& out) const;

 private:
  using Table = std::map<std::string, std::string, std::less<>>;
  static Table ReadTable(const std::string& folder, std::string_view language);

  std::string _language;
  Table _english;
  Table _chosen;
  mutable std::set<std::string, std::less<>> _missing;
};

}  // namespace kindling
