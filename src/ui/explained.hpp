#pragma once
#include <string>

namespace kindling {

// What the game has told the player once and will not tell again: stored ints "Explained" +
// a name (1 once told), carried with the progress so a save code keeps them.
inline constexpr const char* kExplainedPrefix = "Explained";

bool IsExplained(const std::string& name);
void MarkExplained(const std::string& name);

}  // namespace kindling
