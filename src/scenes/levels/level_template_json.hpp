#pragma once
#include <optional>
#include <string>

#include "scenes/levels/level_template.hpp"

namespace kindling {

struct LevelTemplateRead {
  std::optional<LevelTemplate> level;
  std::string error;  // "FILE: FIELD: PROBLEM", one problem per line
};

// Reads and validates a template: every field present and well formed, nothing unknown. The
// layout rules (paths clear of the figure and so on) are CheckLevelLayout's.
LevelTemplateRead ReadLevelTemplate(const std::string& text, const std::string& file);
LevelTemplateRead ReadLevelTemplateFile(const std::string& path);

// The stored form: numbers rounded to 3 decimals, one slot or point per line.
std::string WriteLevelTemplate(const LevelTemplate& level);

}  // namespace kindling
