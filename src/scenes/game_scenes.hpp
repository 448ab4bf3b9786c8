#pragma once

namespace kindling {

class SceneManager;

// The scene the game starts in.
inline constexpr const char* kStartSceneName = "Startup";

// Registers every scene of the game with its builder.
void RegisterGameScenes(SceneManager& scenes);

}  // namespace kindling
