#pragma once

namespace kindling {

class Scene;

// The super worker: its manager with the pool of flying sticks and aim points, the landing
// point a level moves to its field, and the strong character with the sticks on its back.
void BuildSuperWorker(Scene& scene);

}  // namespace kindling
