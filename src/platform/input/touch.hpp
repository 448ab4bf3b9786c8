#pragma once
#include "platform/math/vec.hpp"

namespace kindling {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger (or the mouse's left button) as seen during one frame. Points are screen pixels
// from the bottom-left corner, y up, the space the camera and the widgets use: drivers flip
// window and browser coordinates before they queue them.
struct Touch {
  int id = 0;
  Vec2 position;
  Vec2 deltaPosition;  // since the previous frame; zero on the frame it began
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace kindling
