#pragma once

namespace kindling {

class Scene;
class SceneObject;
class ScreenOrientation;

// The rating prompt's two panels (do you like the game, will you rate it) under the screen's
// panels, and the RateUsManager that shows them.
void BuildRateUsPanels(Scene& scene, SceneObject& panels, ScreenOrientation* orientation);

}  // namespace kindling
