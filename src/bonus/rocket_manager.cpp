/*
 * Gives each rocket its own copy of a flight path before the salvo, then runs the launch as two
 * sequences side by side, one for rockets and one for flames. Prepare has to come before
 * PlayFireWork, since it sets the launch delay and fills the burst list by rocket index.
 */
#include "bonus/rocket_manager.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "bonus/bomb_controller.hpp"
#include "bonus/burning_manager.hpp"
#include "core/game_manager.hpp"
#include "core/sound_manager.hpp"
#include "effects/active_particle_after_some_time.hpp"
#include "platform/log/log.hpp"
#include "platform/path/path_follower.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void RocketManager::Prepare(float rocketFireDelay) {
  delay = rocketFireDelay;
  // Sized before the early return, so without paths every burst slot is null and Launch skips it.
  rocketParticle.assign(rocketPaths.size(), nullptr);
  if (paths.empty() || !pathsParent) {
    Log::Warning("RocketManager: no flight paths; the rockets stay on the ground");
    return;
  }
  for (std::size_t i = 0; i < rocketPaths.size(); ++i) {
    PathFollower* rocket = rocketPaths[i];
    if (!rocket) continue;
    // Flight points are relative to the rocket they belong to.
    SceneObject& path = Copy(paths[static_cast<std::size_t>(_pathsIndex)], *pathsParent);
    path.transform.SetPosition(rocket->GetTransform().Position());
    // Paths are dealt out in turn: with 3 paths, 5 rockets get 0, 1, 2, 0, 1.
    _pathsIndex = (_pathsIndex + 1) % static_cast<int>(paths.size());
    path.name = std::to_string(i);
    rocket->SetPath(path);
    rocketParticle[i] = path.GetComponent<ActiveParticleAfterSomeTime>();
    if (rocketParticle[i]) rocketParticle[i]->SetEnabled(false);
  }
}

void RocketManager::PlayFireWork() {
  // Nothing clears the flag, so a second call cannot start the salvo again.
  if (_playing) return;
  _playing = true;
  if (bomb && !bomb->running) {
    bomb->Object().SwitchOn();
    bomb->StartSequence(bomb->loop());
  }
  StartSequence(Launch());
  StartSequence(Flames());
}

Sequence RocketManager::Launch() {
  const int count = static_cast<int>(rocketPaths.size());
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (rocketPaths[at]) rocketPaths[at]->SetEnabled(true);
    if (at < rocketParticle.size() && rocketParticle[at]) rocketParticle[at]->SetEnabled(true);
    if (at < rocketFireParticle.size() && rocketFireParticle[at]) rocketFireParticle[at]->SwitchOn();
    if (SoundManager::instance) SoundManager::instance->PlayFinale(FinaleSound::RocketLaunch);
    // Empty rocket slots are reported too, so the count still reaches the total.
    OnItemLit(i, count);
    launched = i + 1;
    // The last rocket is also followed by this wait: 5 rockets at 0.1 s leave at 0 to 0.4 s, and
    // the spotlight call comes at about 0.5 s.
    co_await WaitFor(delay);
  }
  Log::Info("SetSpotLightIntensity    false");
  if (GameManager* gm = GameManager::Instance) gm->SetSpotLightIntensity(false);
}

Sequence RocketManager::Flames() {
  for (SceneObject* flame : rocketFireParticle) {
    // Launch switches on the same flames at its own pace, so whichever sequence gets there first
    // lights one.
    if (flame) flame->SwitchOn();
    co_await WaitFor(fireDelay);
  }
}

void RocketManager::Describe(nlohmann::json& out) const {
  out["rockets"] = rocketPaths.size();
  out["launched"] = launched;
  out["delay"] = delay;
}

}  // namespace kindling
