#pragma once
#include <array>

#include "platform/math/vec.hpp"
#include "platform/scene/handle.hpp"

namespace kindling {

class Button;
class Input;
class SceneManager;

// Turns touches into button presses: a touch that begins on a button shows it pressed, and
// ending on the same button clicks it. Window, browser and the headless `tap` share this.
class WidgetPointer {
 public:
  static constexpr int kTrackedTouches = 10;

  void Dispatch(const Input& input, SceneManager& scenes, Vec2 screenSize);

 private:
  struct Press {
    int touchId = 0;
    Handle<Button> button;
    bool used = false;
  };
  Press* Find(int touchId);
  std::array<Press, kTrackedTouches> _presses{};
};

}  // namespace kindling
