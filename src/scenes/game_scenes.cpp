#include "scenes/game_scenes.hpp"

#include "platform/app/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "scenes/gameplay_scene_builder.hpp"
#include "scenes/singleton_scene_builder.hpp"

namespace kindling {
namespace {

// The first scene moves on to the app-wide scene after its first frame. Advertising will settle
// consent here first once it exists.
class FirstSceneLoader : public Component {
 public:
  void OnFirstFrame() override { App::Current().scenes.Load(kSingletonSceneName); }
};

}  // namespace

void RegisterGameScenes(SceneManager& scenes) {
  scenes.Register(kStartSceneName, [](Scene& scene) { scene.CreateObject("Startup").AddComponent<FirstSceneLoader>(); });
  scenes.Register(kSingletonSceneName, [&scenes](Scene& scene) { BuildSingletonScene(scene, scenes); });
  scenes.Register(kGamePlaySceneName, [](Scene& scene) { BuildGamePlayScene(scene, ShippedGameLevel()); });
}

}  // namespace kindling
