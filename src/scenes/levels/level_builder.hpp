#pragma once
#include <optional>
#include <string>

#include "scenes/levels/level_source.hpp"
#include "scenes/levels/level_template.hpp"

namespace kindling {

struct LevelBuild {
  std::optional<LevelTemplate> level;  // as it reads back from its stored form
  std::string error;                   // "FILE:LINE: PROBLEM" or "FILE: FIELD: PROBLEM", one per line
};

// Expands a source into a template: pieces in drawing order (lines from their first point,
// grids row by row from the top, each row the way the last one ended), the figure centred on
// the origin, and the layout planned round it. The result passes the reader and the layout check.
LevelBuild BuildLevel(const LevelSource& source);

}  // namespace kindling
