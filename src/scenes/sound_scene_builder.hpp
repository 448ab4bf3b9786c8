#pragma once

namespace kindling {

class Scene;
class SceneManager;
class SettingsScript;

// The gameplay scene's sound manager: the click, money and music sources and the game's clips.
// `settings` is the screen's settings panel, whose switches every effect obeys.
void BuildSoundManager(Scene& scene, SettingsScript* settings);

// The app-wide haptics manager and the mixer's and haptics' reports for automation, kept
// across scene loads.
void BuildKeptAudio(Scene& scene, SceneManager& scenes);

}  // namespace kindling
