#pragma once
#include <cstdint>
#include <functional>

#include "platform/math/quat.hpp"
#include "platform/math/vec.hpp"
#include "platform/scene/handle.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween_handle.hpp"

namespace kindling {

class Clock;
class Tweens;

enum class LoopType {
  Restart,  // every cycle runs from the start value to the end value again
  Yoyo,     // every other cycle runs back, so two cycles end where they began
};

enum class Axis { X, Y, Z };

// One running value animation, made by Tweens and kept in its pool. The reference the maker
// returns is good until the tween completes or is killed; keep a TweenHandle to refer to it
// later. Setters chain: tweens.MoveTo(t, p, 1).SetEase(Ease::OutBounce).OnComplete(done).
class Tween {
 public:
  Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // `cycles` counts every run including the first; -1 runs without end.
  Tween& SetLoops(int cycles, LoopType type = LoopType::Restart);
  // Runs on real time, so it keeps going while the time scale is 0 (an ad is showing).
  Tween& SetIgnoreTimeScale(bool ignore = true);
  // OnStart: once, when the delay is over (start values are read then). OnUpdate: after
  // every step that moved the value. OnComplete: once, after the last cycle; killing a
  // tween, or losing its target, calls nothing.
  Tween& OnStart(std::function<void()> call);
  Tween& OnUpdate(std::function<void()> call);
  Tween& OnComplete(std::function<void()> call);

  void Kill();
  bool IsRunning() const { return _state == State::Running; }
  // Past its delay.
  bool HasStarted() const { return _started; }
  float Duration() const { return _duration; }
  Ease GetEase() const { return _ease; }
  TweenHandle GetHandle() { return TweenHandle(_owner, _index, _serial); }

 private:
  friend class Tweens;
  enum class State : std::uint8_t { Free, Running, Killed };
  enum class Kind : std::uint8_t {
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    LocalScale,
    LocalScaleAxis,
    Rotation,
    LocalRotation,
    LookAt,
    Opacity,
    Fill,
    LightIntensity,
    Number,
  };
  enum class TargetKind : std::uint8_t { None, Object, Component, Other };

  // One frame of the tween; true when it finished (and completed) in it.
  bool Advance(const Clock& clock);
  bool TargetGone() const;
  Tracked* TargetOrNull() const { return _target.Get(); }
  void Begin();
  void Apply(float share);
  // Share of the way for the time played so far; sets `done` after the last cycle.
  float ShareAt(double played, bool& done) const;
  void Clear();

  Tweens* _owner = nullptr;
  std::uint32_t _index = 0;
  std::uint32_t _serial = 0;
  std::uint64_t _pass = 0;  // made during this pass of Step: waits for the next one
  State _state = State::Free;
  Kind _kind = Kind::Number;
  TargetKind _targetKind = TargetKind::None;
  Axis _axis = Axis::X;
  Ease _ease = Ease::OutQuad;
  LoopType _loopType = LoopType::Restart;
  bool _ignoreTimeScale = false;
  bool _started = false;
  bool _hasFrom = false;
  bool _verticalOnly = false;
  int _cycles = 1;
  float _duration = 0;
  float _delay = 0;
  double _time = 0;  // seconds since it was made, delay included

  Handle<Tracked> _target;
  Vec3 _fromV, _toV;
  Quat _fromQ, _toQ;
  double _fromD = 0, _toD = 0;
  std::function<double()> _getter;
  std::function<void(double)> _setter;
  std::function<void()> _onStart, _onUpdate, _onComplete;
};

}  // namespace kindling
