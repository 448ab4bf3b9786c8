/*
 * Ties each scene name to the function that builds it. The scene manager is captured by reference
 * and must outlive these callbacks; registering alone does not load the levels, because
 * ShippedGameLevel() is called inside its callback.
 */
#include "scenes/game_scenes.hpp"

#include "platform/scene/scene_manager.hpp"
#include "scenes/gameplay_scene_builder.hpp"
#include "scenes/other_tab_scene_builder.hpp"
#include "scenes/singleton_scene_builder.hpp"
#include "scenes/startup_scene_builder.hpp"

namespace kindling {

void RegisterGameScenes(SceneManager& scenes) {
  scenes.Register(kStartSceneName, [&scenes](Scene& scene) { BuildStartupScene(scene, scenes); });
  scenes.Register(kSingletonSceneName, [&scenes](Scene& scene) { BuildSingletonScene(scene, scenes); });
  scenes.Register(kGamePlaySceneName, [](Scene& scene) { BuildGamePlayScene(scene, ShippedGameLevel()); });
  scenes.Register(kOtherTabSceneName, [](Scene& scene) { BuildOtherTabScene(scene); });
}

}  // namespace kindling
