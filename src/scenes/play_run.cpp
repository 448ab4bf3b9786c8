#include "scenes/play_run.hpp"

#include <cmath>

#include "core/event_manager_script.hpp"
#include "core/game_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/time/manual_wall_clock.hpp"

namespace kindling {

PlayRun::PlayRun(App& app, ManualWallClock* wall) : _app(app), _wall(wall) {
  EventManagerScript::OnWellMoneyUpdated.Subscribe(MoneyUpdate(&CountStick, this));
}

PlayRun::~PlayRun() { EventManagerScript::OnWellMoneyUpdated.Unsubscribe(MoneyUpdate(&CountStick, this)); }

void PlayRun::CountStick(void* self) { ++static_cast<PlayRun*>(self)->_sticks; }

void PlayRun::Frame() {
  if (beforeFrame) beforeFrame();
  if (_wall) {
    // Whole ticks only, carrying the rest, so hours of frames do not drift the wall clock.
    _wallDebtSeconds += kFrameSeconds;
    const double whole = std::floor(_wallDebtSeconds * 1e7) / 1e7;
    _wallDebtSeconds -= whole;
    _wall->Advance(whole);
  }
  _app.Frame(kFrameSeconds);
  ++_frames;
  WatchCompletion();
}

// A figure counts once per level: the flag stays set until the gameplay scene is reloaded.
void PlayRun::WatchCompletion() {
  const std::uint64_t sceneFrames = _app.scenes.ActiveSceneFrames();
  if (sceneFrames < _lastSceneFrames) _countedThisScene = false;
  _lastSceneFrames = sceneFrames;
  if (_countedThisScene) return;
  const GameManager* gm = GameManager::Instance;
  if (gm && gm->IsLevelIsCompleted()) {
    _countedThisScene = true;
    ++_levelsCompleted;
  }
}

}  // namespace kindling
