#pragma once

namespace kindling {

class GameManager;
class Scene;
class TapEffects;

// The scene's shared effects: the pool the tap bursts come from and the hired-worker burst.
void BuildEffects(Scene& scene, GameManager& gm, TapEffects* tapBoost);

}  // namespace kindling
