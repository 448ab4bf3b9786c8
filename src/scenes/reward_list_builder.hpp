#pragma once

namespace kindling {

class GamePlayGui;
class Scene;

// The scene's list of reward buttons for the advertising manager: the three rewarded upgrades
// first (the first is the game-wide sign that an advertisement is ready), then every other
// reward button in the order it was built; the permanent bonus's offer goes in only when its
// tunable allows it. Call once the scene's panels are built.
void BuildRewardList(Scene& scene, const GamePlayGui& gui);

}  // namespace kindling
