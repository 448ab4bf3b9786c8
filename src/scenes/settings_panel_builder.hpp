#pragma once

namespace kindling {

class GamePlayGui;
class LayoutScreenBuilder;
class Scene;
class SceneObject;
class ScreenLayout;
class SettingsScript;

// The settings panel of the stack, two pages of rows that turn with MORE and BACK (sound,
// vibration, numbers and reminders; personal ads, statistics and saves), and the statistics
// and saves panels it opens. Its scripts sit on objects under `root`, which is always on, so
// the switches take their stored values when the level starts, not when the panel first opens.
SettingsScript& BuildSettingsPanel(Scene& scene, LayoutScreenBuilder& b, ScreenLayout& layout, GamePlayGui& gui,
                                   SceneObject& root, SceneObject& panels);

}  // namespace kindling
