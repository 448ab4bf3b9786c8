/*
 * Loads level templates by number through the JSON reader and keeps each outcome in a map.
 */
#include "scenes/levels/level_library.hpp"

#include "platform/log/log.hpp"
#include "scenes/levels/level_template_json.hpp"

namespace kindling {

LevelLibrary::LevelLibrary(std::string folder) : _folder(std::move(folder)) {}

std::string LevelLibrary::PathOf(int number) const {
  return _folder + "/level_" + std::to_string(number) + ".json";
}

const LevelTemplate* LevelLibrary::Get(int number) {
  auto found = _loaded.find(number);
  if (found == _loaded.end()) {
    LevelTemplateRead read = ReadLevelTemplateFile(PathOf(number));
    if (!read.level) Log::Error("Level template not loaded: " + read.error);
    // A failed read is kept as an empty optional, so later calls return null without reading or
    // logging again.
    found = _loaded.emplace(number, std::move(read.level)).first;
  }
  return found->second ? &*found->second : nullptr;
}

}  // namespace kindling
