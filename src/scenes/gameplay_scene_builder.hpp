#pragma once

namespace kindling {

class GameLevel;
class Scene;

inline constexpr const char* kGamePlaySceneName = "GamePlay";

// The level templates of assets/levels, read once and shared by every gameplay scene.
GameLevel& ShippedGameLevel();

// One level of play: the game manager with the authors' values, the level clean-up, lights,
// the pooled particles and every manager of the production loop; the level itself is built by
// level activation on the first frame.
void BuildGamePlayScene(Scene& scene, GameLevel& levels);

}  // namespace kindling
