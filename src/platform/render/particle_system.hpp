#pragma once
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// A burst of particles from its object's position. Only its timing is simulated here: each
// cycle of `duration` seconds starts with `emissionCount` particles that live
// `startLifetime` seconds; the renderer draws them from AliveTime(). Runs on game time, and
// only while it plays.
class ParticleSystem : public Component {
 public:
  bool playOnSwitchOn = true;  // switching the object off and on restarts it
  bool looping = false;
  float duration = 1.0f;
  float startLifetime = 1.0f;
  float startSize = 1.0f;
  float startSpeed = 5.0f;
  int emissionCount = 10;
  Color startColor;
  // Particles start anywhere on a level disc of this radius round the object, not at its middle.
  float startRadius = 0.0f;
  // Each particle takes one of a few bright colours (confetti) instead of startColor.
  bool manyColors = false;
  // Over its life a particle's colour goes from startColor to endColor (a flame from yellow to
  // red), when it is set, and its size to startSize x endSize (smoke grows, sparks shrink).
  bool useEndColor = false;
  Color endColor;
  float endSize = 0.3f;

  // With reduced motion a burst is a fifth of emissionCount (at least one).
  void Play();
  // Particles each burst starts with, as of the last Play().
  int BurstCount() const { return _burstCount; }
  // Stops emitting and clears the particles.
  void Stop();
  bool IsPlaying() const { return _playing; }
  // Seconds since the last Play().
  float AliveTime() const { return static_cast<float>(_aliveTime); }
  // Particles alive now.
  int ParticleCount() const;
  // Advances the simulation; OnFrame calls it with the frame's game time.
  void Simulate(float seconds);

  ParticleSystem() { SleepFrames(); }

  void OnSwitchedOn() override;
  void OnSwitchedOff() override;
  void OnFrame() override;

 private:
  // When a one-shot system has nothing left to show.
  float EndTime() const { return duration > startLifetime ? duration : startLifetime; }

  bool _playing = false;
  int _burstCount = 0;
  double _aliveTime = 0;  // summed frame times; a double keeps the ends on time
};

}  // namespace kindling
