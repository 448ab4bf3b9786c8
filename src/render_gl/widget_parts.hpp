#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kindling {

class Button;
class Canvas;
class DropShadow;
class Image;
class SceneObject;
class StateColors;
class Text;

// The widget components of scene objects, found by type tests once an object and kept while it
// lives, as the tests cost more than the rest of a widget's drawing. An object is known by its
// tracking slot and generation, which no later object repeats; components are only ever added,
// so while the count stands the parts stand.
class WidgetParts {
 public:
  struct Parts {
    const Image* image = nullptr;
    const Text* text = nullptr;
    const StateColors* states = nullptr;
    const DropShadow* shadow = nullptr;
    const Button* button = nullptr;
    const Canvas* canvas = nullptr;
  };

  const Parts& Of(const SceneObject& object);
  // The object's own button or its nearest parent's.
  const Button* OwningButton(const SceneObject& object);
  // The object's own canvas or its nearest parent's.
  const Canvas* CanvasOf(const SceneObject& object);

 private:
  struct Kept {
    std::uint32_t generation = 0;  // 0: nothing kept
    std::size_t components = 0;
    Parts parts;
  };
  static Parts Find(const SceneObject& object);

  std::vector<Kept> _bySlot;
  Parts _untracked;
};

}  // namespace kindling
