#pragma once
#include <string>
#include <vector>

#include "platform/math/vec.hpp"

namespace kindling {

class FontAtlas;
class SceneManager;

// The shown labels whose laid-out glyphs leave their rectangle (a word wider than the box, or
// more lines than fit), as "name: text" — what a player would see cut off or spilling over.
// For tests across screen sizes; allocates, so not for the frame.
std::vector<std::string> FindCutTexts(const FontAtlas& font, SceneManager& scenes, Vec2 screenSize);

}  // namespace kindling
