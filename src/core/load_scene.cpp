#include "core/load_scene.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "core/analytic_events.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/image.hpp"

namespace kindling {

void LoadScene::OnCreated() {
  if (instance && instance != this) {
    Destroy(Object());
    return;
  }
  instance = this;
  canvas = &Object();
  // The tween library's default ease, so the first bar looks like every other animation.
  RunBar(kFirstBarSeconds, Ease::OutQuad);
}

void LoadScene::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

void LoadScene::OnFirstFrame() {
  if (instance == this) StartSequence(StartUp());
}

Sequence LoadScene::StartUp() {
  while (!AbLoaded.load(std::memory_order_acquire)) co_await NextFrame();
  co_await WaitFor(kLoadDelaySeconds);
  // The app-start events never stop the loading.
  try {
    if (AnalyticEvents::instance) AnalyticEvents::instance->AppStartEvents();
  } catch (const std::exception& error) {
    Log::Error(std::string("App-start analytics failed: ") + error.what());
  }
  App& app = App::Current();
  _load = app.scenes.LoadInBackground(gamePlayScene);
  _load->allowActivation = false;
  co_await WaitFor(kLoadDelaySeconds);
  _load->allowActivation = true;
}

void LoadScene::LoadNScene(std::string_view sceneName) {
  _load = App::Current().scenes.LoadInBackground(sceneName);
  ActiveMe();
}

void LoadScene::ActiveMe() {
  if (activeObject) activeObject->SwitchOn();
  RunBar(kBarSeconds, Ease::OutQuad);
}

void LoadScene::DisableMe() {
  if (activeObject) activeObject->SwitchOff();
}

// The bar runs on its own clock rather than as a tween: the end of a gameplay scene kills
// every tween, and the bar spans that moment.
void LoadScene::RunBar(float seconds, Ease ease) {
  _barStart = App::Current().clock.Time();
  _barSeconds = seconds;
  _barEase = ease;
  if (fillImage) fillImage->fillAmount = 0.0f;
}

void LoadScene::OnFrame() {
  if (_load && _load->IsDone()) _load.reset();
  if (_barSeconds <= 0.0f) return;
  const double elapsed = App::Current().clock.Time() - _barStart;
  const float t = static_cast<float>(std::clamp(elapsed / _barSeconds, 0.0, 1.0));
  if (fillImage) fillImage->fillAmount = ApplyEase(_barEase, t);
  if (t >= 1.0f) _barSeconds = 0.0f;
}

void LoadScene::Describe(nlohmann::json& out) const {
  out["AbLoaded"] = AbLoaded.load();
  out["gamePlayScene"] = gamePlayScene;
  out["active"] = activeObject && activeObject->IsOn();
  out["fillAmount"] = fillImage ? fillImage->fillAmount : 0.0f;
  out["loading"] = static_cast<bool>(_load);
}

}  // namespace kindling
