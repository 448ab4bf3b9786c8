#pragma once
#include <vector>

namespace kindling {

class Canvas;
class GamePlayGui;
class HudScript;
class Scene;
class ScreenLayout;
class SceneObject;
class ScreenLinks;
class SettingsScript;

// What the gameplay scene needs to know of the screen it was given.
struct GamePlayScreen {
  Canvas* canvas = nullptr;
  GamePlayGui* gui = nullptr;
  HudScript* hud = nullptr;
  SettingsScript* settings = nullptr;
  // The controls the game manager hides when a level ends (its hideAbleUi).
  std::vector<SceneObject*> hideAbleUi;
};

// The shipped layout, assets/screens/gameplay.json, read once.
ScreenLayout& ShippedScreenLayout();

// Builds the gameplay screen into `scene`: a portrait canvas that fits any screen, money and
// gems at the top, the level bar and the picture under way under them, the three upgrade
// buttons at the bottom, every panel of the stack and the level-end controls. Places, sizes,
// sprites and colours come from the layout; each object a field of the screen refers to is
// named after that field, so automation can press it by name and the layout can place it.
// `links` may be null; the screen then runs without the parts it reaches through them.
GamePlayScreen BuildGamePlayScreen(Scene& scene, ScreenLinks* links = nullptr);
GamePlayScreen BuildGamePlayScreen(Scene& scene, ScreenLayout& layout, ScreenLinks* links = nullptr);

}  // namespace kindling
