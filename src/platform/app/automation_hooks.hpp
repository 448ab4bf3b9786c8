#pragma once
#include <string>

namespace kindling {
class App;
}

// Where the automation protocol meets widgets and input.
namespace kindling::automation {

enum class PressResult { Pressed, NotInteractable, NotFound };

// Clicks the button on the object called `name` that is on in a loaded scene.
PressResult PressButton(App& app, const std::string& name);
// A touch that begins at the point (pixels from the top left) on the next frame and ends on
// the one after.
void QueueTap(App& app, float x, float y);
void QueueKey(App& app, const std::string& key);

}  // namespace kindling::automation
