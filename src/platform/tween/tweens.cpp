/*
 * Owns the tween records, hands them out and steps them. Each factory method goes through Make,
 * which resets a pooled record, and then fills in the goal for its kind. Step walks _inUse,
 * advances the running tweens and returns finished or killed records to _free. Killing only marks
 * a record, because a callback of that very tween may be running; releasing is left to Step, or to
 * KillAll outside a step. Index and serial together tell one run of a record from the next.
 */
#include "platform/tween/tweens.hpp"

#include "platform/render/light.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/time/clock.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/image.hpp"

namespace kindling {

Tweens::~Tweens() { KillAll(); }

// Leaves the start and goal values as the last run had them: the factory methods must set the
// goal, and Begin or Value the start.
Tween& Tweens::Make(Tween::Kind kind, Tracked* target, float seconds) {
  std::uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(_records.size());
    _records.emplace_back();
    // Room for every record in both lists, so releasing one never allocates.
    if (_free.capacity() < _records.size()) _free.reserve(_records.size() * 2);
    if (_inUse.capacity() < _records.size()) _inUse.reserve(_records.size() * 2);
  }
  _inUse.push_back(index);
  Tween& t = _records[index];
  // A new serial makes handles to the record's earlier run stop matching. On wrap-around it skips
  // to 1, so 0 stays the mark of a record never used.
  const std::uint32_t serial = t._serial + 1;
  t._owner = this;
  t._index = index;
  t._serial = serial == 0 ? 1 : serial;
  // Step skips records that carry its own pass number: one made during pass 7 first moves in pass
  // 8. Step raises _pass to at least 1 before comparing, so 0 never holds a tween back.
  t._pass = _stepping ? _pass : 0;
  t._state = Tween::State::Running;
  t._kind = kind;
  t._targetKind = Tween::TargetKind::None;
  if (target) {
    // The kind found here decides how TargetGone notices destruction; an Other target counts as
    // gone only once its handle is empty.
    if (dynamic_cast<SceneObject*>(target)) {
      t._targetKind = Tween::TargetKind::Object;
    } else if (dynamic_cast<Component*>(target)) {
      t._targetKind = Tween::TargetKind::Component;
    } else {
      t._targetKind = Tween::TargetKind::Other;
    }
  }
  t._target = Handle<Tracked>(target);
  t._axis = Axis::X;
  t._ease = Ease::OutQuad;
  t._loopType = LoopType::Restart;
  t._ignoreTimeScale = false;
  t._started = false;
  t._hasFrom = false;
  t._verticalOnly = false;
  t._cycles = 1;
  // A zero, negative or NaN length becomes 0, which ShareAt treats as a jump to the end.
  t._duration = seconds > 0 ? seconds : 0;
  t._delay = 0;
  t._time = 0;
  return t;
}

Tween& Tweens::MakeFor(Tween::Kind kind, Transform& transform, float seconds) {
  // The scene object is the target, so killing by transform finds these tweens but not the ones
  // made for a component on the same object.
  return Make(kind, &transform.Object(), seconds);
}

Tween& Tweens::MoveTo(Transform& transform, Vec3 world, float seconds) {
  Tween& t = MakeFor(Tween::Kind::Position, transform, seconds);
  t._toV = world;
  return t;
}

Tween& Tweens::MoveLocalTo(Transform& transform, Vec3 local, float seconds) {
  Tween& t = MakeFor(Tween::Kind::LocalPosition, transform, seconds);
  t._toV = local;
  return t;
}

Tween& Tweens::MoveAxisTo(Transform& transform, Axis axis, float world, float seconds) {
  Tween& t = MakeFor(Tween::Kind::PositionAxis, transform, seconds);
  t._axis = axis;
  t._toD = world;
  return t;
}

Tween& Tweens::MoveLocalAxisTo(Transform& transform, Axis axis, float local, float seconds) {
  Tween& t = MakeFor(Tween::Kind::LocalPositionAxis, transform, seconds);
  t._axis = axis;
  t._toD = local;
  return t;
}

Tween& Tweens::ScaleTo(Transform& transform, Vec3 localScale, float seconds) {
  Tween& t = MakeFor(Tween::Kind::LocalScale, transform, seconds);
  t._toV = localScale;
  return t;
}

Tween& Tweens::ScaleTo(Transform& transform, float uniform, float seconds) {
  return ScaleTo(transform, Vec3{uniform, uniform, uniform}, seconds);
}

Tween& Tweens::ScaleAxisTo(Transform& transform, Axis axis, float localScale, float seconds) {
  Tween& t = MakeFor(Tween::Kind::LocalScaleAxis, transform, seconds);
  t._axis = axis;
  t._toD = localScale;
  return t;
}

Tween& Tweens::RotateTo(Transform& transform, Vec3 worldEulerDegrees, float seconds) {
  return RotateTo(transform, Quat::Euler(worldEulerDegrees), seconds);
}

Tween& Tweens::RotateTo(Transform& transform, Quat world, float seconds) {
  Tween& t = MakeFor(Tween::Kind::Rotation, transform, seconds);
  // Slerp works on unit quaternions, and the caller's may not be one.
  t._toQ = world.Normalized();
  return t;
}

Tween& Tweens::RotateLocalTo(Transform& transform, Vec3 localEulerDegrees, float seconds) {
  return RotateLocalTo(transform, Quat::Euler(localEulerDegrees), seconds);
}

Tween& Tweens::RotateLocalTo(Transform& transform, Quat local, float seconds) {
  Tween& t = MakeFor(Tween::Kind::LocalRotation, transform, seconds);
  t._toQ = local.Normalized();
  return t;
}

Tween& Tweens::LookAt(Transform& transform, Vec3 worldPoint, float seconds, bool verticalAxisOnly) {
  Tween& t = MakeFor(Tween::Kind::LookAt, transform, seconds);
  // Holds the point to face, not a rotation; Begin derives _toQ from it when the delay is over.
  t._toV = worldPoint;
  t._verticalOnly = verticalAxisOnly;
  return t;
}

Tween& Tweens::FadeTo(Graphic& graphic, float alpha, float seconds) {
  Tween& t = Make(Tween::Kind::Opacity, &graphic, seconds);
  t._toD = alpha;
  return t;
}

Tween& Tweens::FillTo(Image& image, float fillAmount, float seconds) {
  Tween& t = Make(Tween::Kind::Fill, &image, seconds);
  t._toD = fillAmount;
  return t;
}

Tween& Tweens::IntensityTo(Light& light, float intensity, float seconds) {
  Tween& t = Make(Tween::Kind::LightIntensity, &light, seconds);
  t._toD = intensity;
  return t;
}

Tween& Tweens::To(std::function<double()> getter, std::function<void(double)> setter, double to, float seconds,
                  Tracked* target) {
  Tween& t = Make(Tween::Kind::Number, target, seconds);
  // The getter is not called yet; Begin asks it once the delay is over.
  t._getter = std::move(getter);
  t._setter = std::move(setter);
  t._toD = to;
  return t;
}

Tween& Tweens::Value(double from, double to, float seconds, std::function<void(double)> setter, Tracked* target) {
  Tween& t = Make(Tween::Kind::Number, target, seconds);
  t._setter = std::move(setter);
  t._fromD = from;
  t._toD = to;
  // Keeps Begin from replacing the given start with 0, as there is no getter.
  t._hasFrom = true;
  return t;
}

int Tweens::KillTweensOf(const Tracked& target) {
  const Handle<Tracked> wanted(const_cast<Tracked*>(&target));
  // An empty handle could match the tweens made without a target, whose handles are empty as well.
  if (wanted.IsNull()) return 0;
  int killed = 0;
  for (std::uint32_t index : _inUse) {
    Tween& t = _records[index];
    if (t._state == Tween::State::Running && t._target == wanted) {
      // Only marks the record and leaves _inUse alone, so callbacks may call this while Step is
      // walking the list.
      t.Kill();
      ++killed;
    }
  }
  return killed;
}

int Tweens::KillTweensOf(const Transform& transform) { return KillTweensOf(transform.Object()); }

int Tweens::CountTweensOf(const Tracked& target) const {
  const Handle<Tracked> wanted(const_cast<Tracked*>(&target));
  if (wanted.IsNull()) return 0;
  int count = 0;
  for (std::uint32_t index : _inUse) {
    const Tween& t = _records[index];
    if (t._state == Tween::State::Running && t._target == wanted) ++count;
  }
  return count;
}

void Tweens::KillAll() {
  for (std::uint32_t index : _inUse) {
    Tween& t = _records[index];
    if (t._state == Tween::State::Running) t.Kill();
    // Outside a step no callback is running, so the records can go back to the pool now.
    if (!_stepping && t._state == Tween::State::Killed) Release(t);
  }
  // During a step the list must keep its shape because Step walks it by position. Killed records
  // still ahead are released in that walk, those already passed in the next one.
  if (!_stepping) std::erase_if(_inUse, [this](std::uint32_t index) { return _records[index]._state == Tween::State::Free; });
}

// Does not touch _inUse; the caller must drop the index from it, as Step does by not keeping it
// and KillAll by erasing.
void Tweens::Release(Tween& tween) {
  tween.Clear();
  _free.push_back(tween._index);
}

Tween* Tweens::Resolve(std::uint32_t index, std::uint32_t serial) {
  if (index >= _records.size()) return nullptr;
  Tween& t = _records[index];
  // The serial alone is not enough: it changes only when Make reuses the record, so a finished one
  // still carries the old number until then.
  return t._serial == serial && t._state == Tween::State::Running ? &t : nullptr;
}

void Tweens::Step(const Clock& clock) {
  // Must not be called again from a callback: an inner walk would compact _inUse and clear
  // _stepping while the outer one still needs both.
  ++_pass;
  _stepping = true;
  // By position: callbacks may add records while this runs (at the end, and the deque keeps
  // them in place); released ones close up behind the walk.
  std::size_t kept = 0;
  // The size is read on every turn, so tweens added by callbacks are reached too. They do not move
  // yet, but they are carried forward and survive the resize below.
  for (std::size_t i = 0; i < _inUse.size(); ++i) {
    const std::uint32_t index = _inUse[i];
    Tween& t = _records[index];
    if (t._state == Tween::State::Running && t._pass != _pass) {
      // A completed tween takes the same way out as a killed one, so its record is free again
      // within this step.
      if (t.Advance(clock)) t._state = Tween::State::Killed;
    }
    if (t._state == Tween::State::Killed) Release(t);
    // Kept indexes slide down in order: if 7 finishes in [4, 7, 9], the list becomes [4, 9].
    // `kept` never passes `i`, so no unread entry is overwritten.
    if (t._state != Tween::State::Free) _inUse[kept++] = index;
  }
  _inUse.resize(kept);
  _stepping = false;
}

std::size_t Tweens::RunningCount() const {
  std::size_t count = 0;
  // Killed records can stay in _inUse until a later step, so the list's size would count too many.
  for (std::uint32_t index : _inUse) count += _records[index]._state == Tween::State::Running ? 1 : 0;
  return count;
}

}  // namespace kindling
