#include "platform/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/app/app.hpp"

namespace kindling {
namespace {
// Frame times arrive as floats; an end a rounding away counts as reached.
constexpr double kTolerance = 1e-6;
}  // namespace

void ParticleSystem::Play() {
  _playing = true;
  App* app = App::CurrentOrNull();
  _burstCount = app && app->MotionReduced() ? (emissionCount + 4) / 5 : emissionCount;
  _aliveTime = 0;
  WakeFrames();
}

void ParticleSystem::Stop() {
  _playing = false;
  _aliveTime = 0;
  SleepFrames();
}

int ParticleSystem::ParticleCount() const {
  if (!_playing || _burstCount <= 0 || startLifetime <= 0) return 0;
  const double now = _aliveTime + kTolerance;
  if (!looping || duration <= 0) return now < startLifetime ? _burstCount : 0;
  // Bursts at 0, d, 2d, ... up to now; those younger than the lifetime are alive.
  const double cycle = std::floor(now / duration);
  const double oldestAlive = std::max(0.0, std::floor((now - startLifetime) / duration) + 1.0);
  return static_cast<int>(cycle - oldestAlive + 1.0) * _burstCount;
}

void ParticleSystem::Simulate(float seconds) {
  if (!_playing) return;
  _aliveTime += seconds;
  if (!looping && _aliveTime + kTolerance >= EndTime()) Stop();
}

void ParticleSystem::OnSwitchedOn() {
  if (playOnSwitchOn) Play();
}

void ParticleSystem::OnSwitchedOff() { Stop(); }

void ParticleSystem::OnFrame() { Simulate(App::Current().clock.DeltaTime()); }

}  // namespace kindling
