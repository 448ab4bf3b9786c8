#pragma once

namespace kindling {

class GameManager;
class Scene;
class TapEffects;

// The scene's shared effects: the pool the tap bursts come from and the hired-worker burst.
void BuildEffects(Scene& scene, GameManager& gm, TapEffects* tapBoost);
// Every watch-an-advertisement button of the built screen takes the look that says whether an
// advertisement is ready for it.
void BuildRewardButtonLooks(Scene& scene);

}  // namespace kindling
