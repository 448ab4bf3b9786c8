/*
 * Reads the services configuration from JSON and hands out its sections by reference. Load passes
 * the file's text to FromText, and a failure in either leaves an empty root, so lookups work the
 * same and callers need no error path.
 */
#include "platform/services/services_config.hpp"

#include "platform/log/log.hpp"
#include "platform/text/text_file.hpp"

namespace kindling {
namespace {

const nlohmann::json& EmptyObject() {
  // Static because Section returns a reference, which must outlive the call.
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

}  // namespace

ServicesConfig ServicesConfig::Load(const std::string& path) {
  std::string error;
  const std::optional<std::string> text = ReadTextFile(path, error);
  if (!text) {
    Log::Warning("services configuration " + path + " not found: using defaults");
    return {};
  }
  return FromText(*text, path);
}

ServicesConfig ServicesConfig::FromText(std::string_view text, std::string_view origin) {
  ServicesConfig config;
  // With exceptions turned off, bad JSON comes back as a discarded value; checking it before the
  // assignment keeps _root an object.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Warning("services configuration " + std::string(origin) + " is not a JSON object: using defaults");
    return config;
  }
  config._root = std::move(parsed);
  return config;
}

const nlohmann::json& ServicesConfig::Section(std::string_view name) const {
  auto found = _root.find(name);
  if (found == _root.end() || !found->is_object()) return EmptyObject();
  return *found;
}

const nlohmann::json& ServicesConfig::CurrentSection(std::string_view name) {
  return Current ? Current->Section(name) : EmptyObject();
}

}  // namespace kindling
