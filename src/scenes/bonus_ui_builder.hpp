#pragma once

namespace kindling {

class GamePlayGui;
class LayoutScreenBuilder;
class Scene;
class SceneObject;

// Builds the gem and time economy into the gameplay screen: the booster manager with its
// countdowns and the timer panel, the shop's boosters and time warps, the confirmation and
// time-warp panels, the rewarded-boost panels' offers, the timed offers, the permanent earning
// bonus and the "WELCOME BACK" panel with its manager. `column` holds the screen's controls,
// `panels` the modal panels; the screen's own panels must already be there. Every widget takes
// its place and look from `layout`.
void BuildBonusUi(Scene& scene, GamePlayGui& gui, SceneObject& column, SceneObject& panels, LayoutScreenBuilder& layout);

}  // namespace kindling
