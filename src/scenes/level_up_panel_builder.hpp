#pragma once

namespace kindling {

class GamePlayGui;
class HudScript;
class Scene;

// Fills the screen's level-up panel shell (gui.levelUpPanel): the bonus, the tripled bonus for
// gems and the delayed claim button, driven by a LevelUpPanel on the panel and the level bar.
void BuildLevelUpPanel(Scene& scene, GamePlayGui& gui, HudScript& hud);

}  // namespace kindling
