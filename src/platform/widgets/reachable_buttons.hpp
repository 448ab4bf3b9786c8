#pragma once
#include <string>
#include <vector>

#include "platform/math/vec.hpp"
#include "platform/widgets/rect.hpp"

namespace kindling {

class Button;
class SceneManager;

struct ReachableButton {
  Button* button = nullptr;
  std::string name;  // its object's
  Rect box;          // pixels from the screen's top left, y down, as taps are given
};

// Every button a touch can press now: clickable, with its centre on the screen and the widget
// hit test finding it there (nothing in front of it). Back to front, as drawn. The automation's
// `buttons` and the page's list both come from here.
std::vector<ReachableButton> ReachableButtons(SceneManager& scenes, Vec2 screenSize);

}  // namespace kindling
