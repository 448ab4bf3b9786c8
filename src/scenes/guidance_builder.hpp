#pragma once

namespace kindling {

class GamePlayGui;
class HudScript;
class Scene;
class SceneObject;

// The screen's guidance: the new player's hire and level-up hints (TutorialAI, the screen's
// tutorialManager), the idle hints (SmartUIAIManager with a PanelOpenManager each), the tab
// badge and the tutorial record. Needs the upgrade buttons and the level bar built first.
void BuildGuidance(Scene& scene, GamePlayGui& gui, HudScript& hud, SceneObject& safeArea);

}  // namespace kindling
