#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "platform/tween/ease.hpp"

namespace kindling {

class Image;
class SceneLoad;

// The loading screen. App-wide: it waits for the remote settings, then brings the gameplay
// scene in, and shows its bar again for every next level until level activation hides it.
// The bar is a timer, not a measure of progress.
class LoadScene : public Component {
 public:
  static inline LoadScene* instance = nullptr;
  // Raised once per run when the remote settings are in place; may be raised from another
  // thread, read once a frame.
  static inline std::atomic<bool> AbLoaded{false};

  static constexpr float kFirstBarSeconds = 8.0f;
  static constexpr float kBarSeconds = 2.0f;
  // Waits before loading the gameplay scene and before letting it activate.
  static constexpr float kLoadDelaySeconds = 2.0f;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // Loads the named scene in the background (it activates once loaded) and shows the screen.
  void LoadNScene(std::string_view sceneName);
  // Shows the screen and runs the bar from 0 to 1 over 2 s.
  void ActiveMe();
  void DisableMe();

  bool IsLoading() const { return static_cast<bool>(_load); }

  const char* DescribedName() const override { return "LoadScene"; }
  void Describe(nlohmann::json& out) const override;

  std::string gamePlayScene = "GamePlay";
  SceneObject* canvas = nullptr;
  Image* fillImage = nullptr;
  SceneObject* activeObject = nullptr;

 private:
  Sequence StartUp();
  void RunBar(float seconds, Ease ease);

  std::shared_ptr<SceneLoad> _load;
  double _barStart = 0;
  float _barSeconds = 0;  // 0: the bar stands still
  Ease _barEase = Ease::OutQuad;
};

}  // namespace kindling
