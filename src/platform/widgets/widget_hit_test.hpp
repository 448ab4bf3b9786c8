#pragma once
#include "platform/math/vec.hpp"

namespace kindling {

class Button;
class SceneManager;
class SceneObject;

// Taps on widgets, shared by the window, the browser and the headless `tap X Y`. Screen
// points are pixels from the bottom-left corner, y up.
//
// The topmost shown widget under the point that takes taps: an active button, or an active
// image or text with raycastTarget. Null when the point is on no widget.
SceneObject* FindWidgetAt(SceneManager& scenes, Vec2 screenPoint, Vec2 screenSize);

// The button a tap at the point presses: the nearest button on the topmost widget's parent
// chain, itself included, if it can be clicked. A panel in front of a button blocks it, and
// so does a button that is not interactable. Null when nothing would be pressed.
Button* FindButtonAt(SceneManager& scenes, Vec2 screenPoint, Vec2 screenSize);

}  // namespace kindling
