#pragma once

namespace kindling {

class Scene;
class SceneManager;

inline constexpr const char* kSingletonSceneName = "singletonScene";

// The app-wide managers (saved progress, the loading screen, the low-memory guard, the quality
// chooser, the start counter), each kept across scene loads.
void BuildSingletonScene(Scene& scene, SceneManager& scenes);

}  // namespace kindling
