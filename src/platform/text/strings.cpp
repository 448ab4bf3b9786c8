/*
 * Picks a language, loads its table beside the English one and answers lookups from the two. Get
 * notes each failed lookup in a set, which keeps the log to one line per key and feeds Describe.
 * Load replaces the tables and empties that set, so references obtained from Get must not be kept
 * across it.
 */
#include "platform/text/strings.hpp"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"
#include "platform/text/text_file.hpp"

namespace kindling {
namespace {

// "es_ES.UTF-8", "es-ES" and "es-es" alike become "es-es".
std::string Normalised(std::string_view name) {
  // Cuts the encoding or modifier; a name with neither stays whole, since substr accepts npos as
  // its length.
  name = name.substr(0, name.find_first_of(".@"));
  std::string out;
  for (char c : name) out += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view FirstPart(std::string_view name) { return name.substr(0, name.find('-')); }

}  // namespace

std::string_view Strings::Choose(std::string_view chosen, std::span<const std::string> device) {
  for (std::string_view ours : kLanguages) {
    if (chosen == ours) return ours;
  }
  for (const std::string& wish : device) {
    // Each wish is tried both ways before the next one: with "fr-FR", "pt_PT.UTF-8", "en", the
    // first matches nothing and the second has no exact match but shares "pt", so pt-BR wins over
    // the later English.
    const std::string name = Normalised(wish);
    if (name.empty()) continue;
    for (std::string_view ours : kLanguages) {
      if (name == Normalised(ours)) return ours;
    }
    for (std::string_view ours : kLanguages) {
      // The view points into a temporary string that lives only to the end of this expression;
      // keeping it in a variable would leave it dangling.
      if (FirstPart(name) == FirstPart(Normalised(ours))) return ours;
    }
  }
  return kEnglish;
}

Strings::Table Strings::ReadTable(const std::string& folder, std::string_view language) {
  Table table;
  const std::string path = folder + "/" + std::string(language) + ".json";
  std::string error;
  const std::optional<std::string> text = ReadTextFile(path, error);
  if (!text) {
    Log::Error("Strings: cannot read " + path + ": " + error);
    return table;
  }
  const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
  if (!parsed.is_object()) {
    Log::Error("Strings: " + path + " is not an object of texts");
    return table;
  }
  for (const auto& [key, value] : parsed.items()) {
    if (value.is_string()) {
      table.emplace(key, value.get<std::string>());
    } else {
      Log::Error("Strings: " + path + ": " + key + " is not a text");
    }
  }
  return table;
}

void Strings::Load(const std::string& folder, std::string_view language) {
  _english = ReadTable(folder, kEnglish);
  _chosen = language == kEnglish ? Table{} : ReadTable(folder, language);
  _language = std::string(language);
  _missing.clear();
}

const std::string& Strings::Get(std::string_view key) const {
  if (auto found = _chosen.find(key); found != _chosen.end()) return found->second;
  const auto english = _english.find(key);
  if (_language != kEnglish || english == _english.end()) {
    if (_missing.emplace(key).second) {
      Log::Warning("Strings: no " + _language + " text for " + std::string(key) +
                   (english == _english.end() ? "" : ", showing the English"));
    }
  }
  if (english != _english.end()) return english->second;
  // Reached only when both tables lack the key, so the block above has put it in the set and find
  // succeeds.
  return *_missing.find(key);
}

Strings& Strings::Current() {
  static Strings current;
  return current;
}

void Strings::Describe(nlohmann::json& out) const {
  out["language"] = _language;
  // Load leaves the chosen table empty for English, so the count comes from the English one.
  out["keys"] = _language == kEnglish ? _english.size() : _chosen.size();
  out["missing"] = _missing;
}

}  // namespace kindling
