/*
 * Plays a bomb effect as one coroutine started by a key: the fuse burns down, the explosion fires,
 * the bomb dissolves, and after a wait both are restored. The progress fields carry the state from
 * frame to frame and from phase to phase, and the setters copy it into the materials. The running
 * flag blocks another start until the whole cycle is over.
 */
#include "bonus/bomb_controller.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/sound_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/render/material.hpp"
#include "platform/render/particle_system.hpp"

namespace kindling {

void BombController::OnCreated() {
  fuseProgress = fuseStartingValue;
  dissolveProgress = dissolveStartingValue;
  rimlightValueRange = std::abs(maxRimlightScale - minRimlightScale);
}

void BombController::OnFrame() {
  if (running || !App::Current().input.GetKeyDown(kStartKey)) return;
  // Set here as well, so a second press in this same frame cannot start another.
  running = true;
  StartSequence(loop());
}

// Only the materials are put back to their starting look; the progress fields and the running flag
// keep their values.
void BombController::OnAppQuit() {
  SetFuse(fuseStartingValue);
  if (mainMat) mainMat->SetFloat(kFill, dissolveStartingValue);
  SetRimlight(minRimlightScale);
  if (plateMat) plateMat->SetFloat(kFill, dissolveStartingValue);
}

Sequence BombController::loop() {
  const Clock& clock = App::Current().clock;
  running = true;
  const double t0 = clock.Time();
  // The bounds are sorted because std::clamp requires the low one not to exceed the high one,
  // whichever way the values are configured.
  const float fuseLow = std::min(fuseStartingValue, fuseTargetValue);
  const float fuseHigh = std::max(fuseStartingValue, fuseTargetValue);
  const float fuseSpan = std::abs(fuseTargetValue - fuseStartingValue);
  const float dissolveLow = std::min(dissolveStartingValue, dissolveTargetValue);
  const float dissolveHigh = std::max(dissolveStartingValue, dissolveTargetValue);
  const float dissolveSpan = std::abs(dissolveTargetValue - dissolveStartingValue);

  // Burning needs a starting value above the target; otherwise this phase is skipped and the
  // explosion follows at once.
  while (fuseProgress > fuseTargetValue) {
    fuseAmount = clock.DeltaTime() * fuseSpan / fuseDuration;
    // Clamping makes the last step land exactly on the target, which ends the loop. With a fuse
    // going from 1 to 0 over 2 seconds, a frame of 0.1 s takes off 0.05.
    fuseProgress = std::clamp(fuseProgress - fuseAmount, fuseLow, fuseHigh);
    // The burnt share grows from 0 to 1 and moves the flicker frequency from minFreq to maxFreq.
    // For a fuse from 1 to 0, progress 0.25 gives 0.75.
    const float burnt = fuseSpan > 0 ? 1.0f - std::abs(fuseProgress - fuseTargetValue) / fuseSpan : 1.0f;
    const float frequency = minFreq + burnt * (maxFreq - minFreq);
    SetRimlight(minRimlightScale +
                rimlightValueRange * 0.5f * static_cast<float>(std::sin(frequency * (clock.Time() - t0))));
    SetFuse(fuseProgress);
    co_await NextFrame();
  }

  if (explosionPS) explosionPS->Play();
  if (SoundManager::instance) SoundManager::instance->PlayFinale(FinaleSound::RocketBurst);
  // The rim light stays at its maximum through the dissolve and the wait, since SetDissolve leaves
  // it alone.
  SetRimlight(maxRimlightScale);

  while (dissolveProgress < dissolveTargetValue) {
    dissolveAmount = clock.DeltaTime() * dissolveSpan / dissolveDuration;
    dissolveProgress = std::clamp(dissolveProgress + dissolveAmount, dissolveLow, dissolveHigh);
    SetDissolve(dissolveProgress);
    co_await NextFrame();
  }

  co_await WaitFor(waitTime);
  SetRimlight(minRimlightScale);

  while (dissolveProgress > dissolveStartingValue) {
    dissolveAmount = clock.DeltaTime() * dissolveSpan / dissolveDuration;
    dissolveProgress = std::clamp(dissolveProgress - dissolveAmount, dissolveLow, dissolveHigh);
    SetDissolve(dissolveProgress);
    co_await NextFrame();
  }

  while (fuseProgress < fuseStartingValue) {
    // Dividing the duration by kRefillSpeedUp makes each step that many times larger than the
    // burning step for the same frame time.
    fuseAmount = clock.DeltaTime() * fuseSpan / (fuseDuration / kRefillSpeedUp);
    fuseProgress = std::clamp(fuseProgress + fuseAmount, fuseLow, fuseHigh);
    SetFuse(fuseProgress);
    co_await NextFrame();
  }
  // Cleared only after both progress values are back at their start, so the next key press begins
  // a full cycle.
  running = false;
}

void BombController::SetFuse(float fill) {
  if (fuseMat) fuseMat->SetFloat(kFill, fill);
}

void BombController::SetDissolve(float fill) {
  if (plateMat) plateMat->SetFloat(kFill, fill);
  if (mainMat) mainMat->SetFloat(kFill, fill);
}

// Like the other setters, this does nothing without its material, so the sequence keeps its timing
// when one is not set.
void BombController::SetRimlight(float scale) {
  if (mainMat) mainMat->SetFloat(kRimlightScale, scale);
}

void BombController::Describe(nlohmann::json& out) const {
  out["running"] = running;
  out["fuseProgress"] = fuseProgress;
  out["dissolveProgress"] = dissolveProgress;
}

}  // namespace kindling
