#pragma once
#include <string>
#include <vector>

#include "scenes/levels/level_template.hpp"

namespace kindling {

// How far every walked path and the box keep from the pieces of the figure.
inline constexpr float kPathClearance = 0.3f;

// The rules a playable layout keeps beyond a well-formed file: the box and every walked path
// stay clear of the figure, the line starts at the box, the cameras look at the picture.
// Returns "FIELD: PROBLEM" lines; none when the layout is sound.
std::vector<std::string> CheckLevelLayout(const LevelTemplate& level);

}  // namespace kindling
