/*
 * Burns a stick by moving one progress value from 0 to 1 in timed passes. doLoop leaves the unlit
 * phase, and OnPhysicsStep then alternates between waiting and passing until the stick is burnt.
 * During a pass, Step advances progress and derives the flame's size and lifetime, the front's
 * position and the dissolve from it.
 */
#include "bonus/printer_controller.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "effects/dissolve_control.hpp"
#include "platform/anim/animator.hpp"
#include "platform/app/app.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/time/clock.hpp"

namespace kindling {
namespace {

// Passes run on physics steps, so they count physics time.
double Now() { return App::Current().clock.FixedTime(); }

}  // namespace

void PrinterController::OnCreated() {
  if (burningParticle) ps = burningParticle->GetComponent<ParticleSystem>();
  if (burnStick) animator = burnStick->GetComponent<Animator>();
  if (targetMax && targetMin) movementVector = targetMax->transform.Position() - targetMin->transform.Position();
  movementRangeMag = movementVector.Length();
  PlaceFront();
  if (printDissolveControl) printDissolveControl->setFill(progress);
}

// Works from the unlit phase alone, so lighting a burning or burnt stick again does not restart
// it.
void PrinterController::doLoop() {
  if (_phase != Phase::Unlit) return;
  _phase = Phase::Waiting;
  _waitUntil = Now() + waitTimeAfterErasing;
}

void PrinterController::OnPhysicsStep() {
  if (_phase == Phase::Unlit || _phase == Phase::Burnt) return;
  const double now = Now();
  if (_phase == Phase::Waiting) {
    if (now < _waitUntil) return;
    timePrintStarted = now;
    // Falls through to Step, so the physics step that ends the wait already moves the front.
    _phase = Phase::Passing;
  }
  if (now - timePrintStarted >= printTime) {
    // Once the stick is burnt through, further passes would change nothing: stop stepping.
    if (progress >= 1.0f) {
      _phase = Phase::Burnt;
      return;
    }
    _phase = Phase::Waiting;
    _waitUntil = now + waitTimeAfterErasing;
    return;
  }
  Step(static_cast<float>(Clock::kFixedStep));
}

void PrinterController::Step(float stepSeconds) {
  // A pass adds about movementRangeMag to progress, not a full 1. Targets 0.5 apart with a
  // printTime of 1.5 s therefore need about two passes to burn the stick through.
  printSpeed = printTime > 0.0f ? movementRangeMag * stepSeconds / printTime : 1.0f;
  progress = std::clamp(progress + printSpeed, 0.0f, 1.0f);
  if (progress > 0.5f && animator) animator->SetBool(kBurnParameter, true);
  if (ps) {
    // With the default values, progress 0.5 gives size 0.3 and lifetime 0.5. The size stops
    // following at 0.6, near 0.2, because past 0.8 it would turn negative.
    if (progress < 0.6f) ps->startSize = particleProgress1 - progress;
    ps->startLifetime = particleProgress - progress;
  }
  if (progress > 0.92f && burningParticle) burningParticle->SwitchOff();
  PlaceFront();
  if (printDissolveControl) printDissolveControl->setFill(progress);
}

void PrinterController::PlaceFront() {
  if (movingFrame && targetMin) movingFrame->transform.SetPosition(targetMin->transform.Position() + movementVector * progress);
}

void PrinterController::Describe(nlohmann::json& out) const {
  // Indexed by the phase's number, so the names must keep the order of the Phase enum.
  static constexpr const char* kPhases[] = {"unlit", "waiting", "passing", "burnt"};
  out["phase"] = kPhases[static_cast<int>(_phase)];
  out["progress"] = progress;
}

void BuringStickManager::StartBurningSticks() {
  if (printerControllerManager) printerControllerManager->doLoop();
  if (burnParticle) burnParticle->SwitchOn();
}

}  // namespace kindling
