#pragma once

namespace kindling {

class Canvas;
class Scene;

// The testers' cheat panel on its own canvas over the gameplay screen (`mainCanvas`), switched
// off unless the build or the services configuration allows it.
void BuildCheatPanel(Scene& scene, Canvas* mainCanvas);

}  // namespace kindling
