#include "ui/ground_tap_hint.hpp"

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "ui/explained.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {

void GroundTapHint::OnFirstFrame() { _done = IsExplained(kName); }

void GroundTapHint::OnLateFrame() {
  // Told once: nothing to watch for after that.
  if (_done || !bubble) {
    SleepFrames();
    return;
  }
  const GameManager* gm = GameManager::Instance;
  if (gm && gm->IsTap()) {
    _done = true;
    bubble->SwitchOff();
    MarkExplained(kName);
    return;
  }
  // Only over the playing field: not over a panel, nor over a finished picture's end.
  const GamePlayGui* screen = GamePlayGui::instance;
  const bool playing = gm && !gm->IsLevelIsCompleted() && (!screen || screen->IsStackEmpty());
  const float dt = App::Current().clock.DeltaTime();
  if (playing) _waited += dt;
  const bool otherHint = waitWhileShown && waitWhileShown->IsOnInScene();
  const bool show = playing && !otherHint && _waited >= delaySeconds;
  // A panel over it pauses its time; the other hint taking the place ends this showing.
  if (otherHint) {
    _shownFor = 0.0f;
  } else if (show) {
    _shownFor += dt;
  }
  bubble->SetOn(show);
}

bool GroundTapHint::Holding() const { return !_done && bubble && bubble->IsOn() && _shownFor < holdSeconds; }

void GroundTapHint::Describe(nlohmann::json& out) const {
  out["shown"] = bubble && bubble->IsOn();
  out["done"] = _done;
  out["waited"] = _waited;
  out["shownFor"] = _shownFor;
}

}  // namespace kindling
