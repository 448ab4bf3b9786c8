#pragma once

namespace kindling {

class GamePlayGui;
class HudScript;
class LayoutScreenBuilder;

// Fills the screen's level-up panel shell (gui.levelUpPanel): the bonus, the tripled bonus for
// gems, the advertised one and the delayed claim button, each at its layout node, driven by a LevelUpPanel on the panel and the level bar.
void BuildLevelUpPanel(LayoutScreenBuilder& b, GamePlayGui& gui, HudScript& hud);

}  // namespace kindling
