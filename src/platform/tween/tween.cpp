/*
 * Moves one pooled tween from its start value to its end value. Each Advance checks the target,
 * adds the frame's time and waits out the delay; Begin then reads the start value once, and on
 * every step ShareAt turns the time played into an eased share that Apply writes out. Begin and
 * Apply both switch on _kind and cast the target to the type that kind implies, without a check,
 * so kind and target must match and both switches must cover the same kinds. Callbacks may kill
 * the tween, so Advance looks at the state again after OnStart and OnUpdate.
 */
#include "platform/tween/tween.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/render/light.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/time/clock.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/image.hpp"

namespace kindling {
namespace {
// Frame times arrive as floats; an end a rounding away counts as reached.
constexpr double kEndTolerance = 1e-6;

// The reference points into the caller's vector, so writing through it changes one component and
// leaves the other two.
float& AxisRef(Vec3& v, Axis axis) { return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z; }
float AxisOf(Vec3 v, Axis axis) { return AxisRef(v, axis); }
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  _ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // The comparison also turns a NaN delay into 0, as it does a negative one.
  _delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetLoops(int cycles, LoopType type) {
  // Any negative count becomes -1, which ShareAt never treats as finished unless the duration is
  // zero; a count of 0 still runs once.
  _cycles = cycles < 0 ? -1 : (cycles == 0 ? 1 : cycles);
  _loopType = type;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  _ignoreTimeScale = ignore;
  return *this;
}

// One callback is held for each event, so a second call replaces the first.
Tween& Tween::OnStart(std::function<void()> call) {
  _onStart = std::move(call);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
  _onUpdate = std::move(call);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
  _onComplete = std::move(call);
  return *this;
}

// The pool frees the record at its next step, so a kill from inside one of its own
// callbacks never pulls the running callback away.
void Tween::Kill() {
  // Only a running record changes state; marking a free one as killed would make it look in use.
  if (_state == State::Running) _state = State::Killed;
}

bool Tween::TargetGone() const {
  // A tween made without a target also has a null handle, so this test must precede the null check
  // or it would count as gone.
  if (_targetKind == TargetKind::None) return false;
  Tracked* target = _target.Get();
  if (!target) return true;
  // Destruction is deferred to the end of the frame; the tween stops at once all the same.
  switch (_targetKind) {
    case TargetKind::Object:
      return static_cast<SceneObject*>(target)->IsDestroyed();
    case TargetKind::Component:
      return static_cast<Component*>(target)->Object().IsDestroyed();
    default:
      return false;
  }
}

// Runs from Advance once the delay is over and the target is known to be there. The lambda touches
// the target only when called, so a Number tween may have none.
void Tween::Begin() {
  Tracked* target = _target.Get();
  auto transform = [target]() -> Transform& { return static_cast<SceneObject*>(target)->transform; };
  switch (_kind) {
    case Kind::Position:
      _fromV = transform().Position();
      break;
    case Kind::LocalPosition:
      _fromV = transform().LocalPosition();
      break;
    case Kind::PositionAxis:
      _fromD = AxisOf(transform().Position(), _axis);
      break;
    case Kind::LocalPositionAxis:
      _fromD = AxisOf(transform().LocalPosition(), _axis);
      break;
    case Kind::LocalScale:
      _fromV = transform().LocalScale();
      break;
    case Kind::LocalScaleAxis:
      _fromD = AxisOf(transform().LocalScale(), _axis);
      break;
    case Kind::Rotation:
      _fromQ = transform().Rotation();
      break;
    case Kind::LocalRotation:
      _fromQ = transform().LocalRotation();
      break;
    case Kind::LookAt: {
      Transform& t = transform();
      _fromQ = t.Rotation();
      // The direction is taken once, here; if the object moves during the turn, the end rotation
      // stays the same.
      Vec3 direction = _toV - t.Position();
      if (_verticalOnly) {
        const Vec3 tilt = t.EulerAngles();
        // Yaw is measured from +z towards +x: a direction of (0, 0, 1) gives 0 degrees and (1, 0,
        // 0) gives 90.
        const float yaw = std::atan2(direction.x, direction.z) * 180.0f / std::numbers::pi_v<float>;
        const bool flat = std::fabs(direction.x) < 1e-6f && std::fabs(direction.z) < 1e-6f;
        // A point straight above or below has no heading, and atan2(0, 0) would swing the object
        // to yaw 0, so it keeps its rotation.
        _toQ = flat ? _fromQ : Quat::Euler(tilt.x, yaw, tilt.z);
      } else {
        _toQ = direction.Length() < 1e-6f ? _fromQ : Quat::LookRotation(direction);
      }
      break;
    }
    case Kind::Opacity:
      _fromD = static_cast<Graphic*>(target)->color.a;
      break;
    case Kind::Fill:
      _fromD = static_cast<Image*>(target)->fillAmount;
      break;
    case Kind::LightIntensity:
      _fromD = static_cast<Light*>(target)->intensity;
      break;
    case Kind::Number:
      // A start value given by the maker wins over the getter; with neither, counting starts at 0.
      if (!_hasFrom) _fromD = _getter ? _getter() : 0.0;
      break;
  }
}

void Tween::Apply(float share) {
  Tracked* target = _target.Get();
  auto transform = [target]() -> Transform& { return static_cast<SceneObject*>(target)->transform; };
  // From 2 to 10 at share 0.25 this is 4. An overshooting ease gives shares above 1, which carry
  // the value past its end.
  const float value = static_cast<float>(_fromD + (_toD - _fromD) * share);
  switch (_kind) {
    case Kind::Position:
      transform().SetPosition(Lerp(_fromV, _toV, share));
      break;
    case Kind::LocalPosition:
      transform().SetLocalPosition(Lerp(_fromV, _toV, share));
      break;
    case Kind::PositionAxis: {
      // The vector is read afresh every step, so other code or another tween can move the
      // remaining axes meanwhile.
      Vec3 p = transform().Position();
      AxisRef(p, _axis) = value;
      transform().SetPosition(p);
      break;
    }
    case Kind::LocalPositionAxis: {
      Vec3 p = transform().LocalPosition();
      AxisRef(p, _axis) = value;
      transform().SetLocalPosition(p);
      break;
    }
    case Kind::LocalScale:
      transform().SetLocalScale(Lerp(_fromV, _toV, share));
      break;
    case Kind::LocalScaleAxis: {
      Vec3 s = transform().LocalScale();
      AxisRef(s, _axis) = value;
      transform().SetLocalScale(s);
      break;
    }
    case Kind::Rotation:
    case Kind::LookAt:
      transform().SetRotation(Quat::Slerp(_fromQ, _toQ, share));
      break;
    case Kind::LocalRotation:
      transform().SetLocalRotation(Quat::Slerp(_fromQ, _toQ, share));
      break;
    case Kind::Opacity:
      static_cast<Graphic*>(target)->color.a = value;
      break;
    case Kind::Fill:
      static_cast<Image*>(target)->fillAmount = value;
      break;
    case Kind::LightIntensity:
      static_cast<Light*>(target)->intensity = value;
      break;
    case Kind::Number:
      // Plain numbers keep double precision: money counts up through them.
      if (_setter) _setter(_fromD + (_toD - _fromD) * static_cast<double>(share));
      break;
  }
}

float Tween::ShareAt(double played, bool& done) const {
  done = false;
  // A zero-length tween jumps to its end, even when asked to loop.
  if (_duration <= 0) {
    done = true;
    return ApplyEase(_ease, 1.0f);
  }
  const double cycles = played / _duration;
  // With a duration of 2 and 3 cycles, 6 seconds played gives 3 and finishes. An endless tween
  // fails the first test and goes on.
  if (_cycles > 0 && cycles >= _cycles - kEndTolerance) {
    done = true;
    // An even yoyo count finishes on a backward run, so two cycles end at share 0, the start
    // value.
    const bool endsBackward = _loopType == LoopType::Yoyo && _cycles % 2 == 0;
    return ApplyEase(_ease, endsBackward ? 0.0f : 1.0f);
  }
  double whole = std::floor(cycles);
  double within = cycles - whole;
  // Land on a cycle's end exactly rather than a hair before it.
  if (within > 1.0 - kEndTolerance / _duration) {
    whole += 1.0;
    within = 0.0;
  }
  float progress = static_cast<float>(within);
  // For a duration of 2, 2.5 seconds played is 1.25 cycles: cycle 1 is odd, so progress 0.25
  // becomes 0.75. Mirroring before the ease makes the way back retrace the same curve.
  if (_loopType == LoopType::Yoyo && (static_cast<std::int64_t>(whole) & 1) != 0) progress = 1.0f - progress;
  return ApplyEase(_ease, progress);
}

bool Tween::Advance(const Clock& clock) {
  if (TargetGone()) {
    _state = State::Killed;
    return false;
  }
  _time += _ignoreTimeScale ? clock.RealDeltaTime() : clock.DeltaTime();
  if (_time < _delay - kEndTolerance) return false;
  if (!_started) {
    // Set before the callback runs, so HasStarted() is already true inside OnStart.
    _started = true;
    Begin();
    if (_onStart) _onStart();
    // OnStart may have killed the tween or destroyed its target, and Apply would then write to
    // something gone.
    if (_state != State::Running || TargetGone()) return false;
  }
  bool done = false;
  // Time beyond the delay counts at once: a delay of 0.5 reached at 0.6 plays 0.1 in this frame.
  Apply(ShareAt(_time - _delay, done));
  if (_onUpdate) _onUpdate();
  // A kill from OnUpdate in the last step also keeps OnComplete from running.
  if (!done || _state != State::Running) return false;
  if (_onComplete) _onComplete();
  return true;
}

// Dropping the functions frees whatever they captured. Timing, easing and _started keep their old
// values, so a reused record needs them set again.
void Tween::Clear() {
  _getter = nullptr;
  _setter = nullptr;
  _onStart = nullptr;
  _onUpdate = nullptr;
  _onComplete = nullptr;
  _target.Reset();
  _state = State::Free;
}

}  // namespace kindling
