#include "scenes/game_scenes.hpp"

#include <nlohmann/json.hpp>

#include "platform/scene/scene_manager.hpp"

namespace kindling {
namespace {
// Stands in for the start-up flow until the game's own scenes exist: counts its frames.
class StartupDemo : public Component {
 public:
  void OnFrame() override { ++_frames; }
  const char* DescribedName() const override { return "StartupDemo"; }
  void Describe(nlohmann::json& out) const override { out["frames"] = _frames; }

 private:
  long _frames = 0;
};
}  // namespace

void RegisterGameScenes(SceneManager& scenes) {
  scenes.Register(kStartSceneName, [](Scene& scene) {
    scene.CreateObject("StartupDemo").AddComponent<StartupDemo>();
  });
}

}  // namespace kindling
