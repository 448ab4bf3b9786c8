#pragma once

namespace kindling {

class Scene;
class SceneManager;

// The first scene: the advertising manager with the built-in provider and the consent panel,
// all kept for the whole run. The manager moves on to the loading scene once consent is settled.
void BuildStartupScene(Scene& scene, SceneManager& scenes);

}  // namespace kindling
