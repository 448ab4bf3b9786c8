#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/tween/tween.hpp"

namespace kindling {

class Clock;
class Graphic;
class Image;
class Light;
class Transform;

// All running value animations; stepped once per frame by the frame loop, after the
// sequences, in the order they were made. Records are pooled in a deque that only grows, so a tween's reference stays put
// while others start, and steady play does not allocate. A tween made during Step (say from
// a completion callback) first moves on the next frame.
//
// Start values are read when a tween's delay is over, so a chain picks up where the last
// link ended. A tween keeps running while its target is switched off; one whose target is
// destroyed ends quietly at its next step.
class Tweens {
 public:
  Tweens() = default;
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // Transforms (the target is the transform's scene object).
  Tween& MoveTo(Transform& transform, Vec3 world, float seconds);
  Tween& MoveLocalTo(Transform& transform, Vec3 local, float seconds);
  Tween& MoveAxisTo(Transform& transform, Axis axis, float world, float seconds);
  Tween& MoveLocalAxisTo(Transform& transform, Axis axis, float local, float seconds);
  Tween& ScaleTo(Transform& transform, Vec3 localScale, float seconds);
  Tween& ScaleTo(Transform& transform, float uniform, float seconds);
  Tween& ScaleAxisTo(Transform& transform, Axis axis, float localScale, float seconds);
  // Rotations turn the short way.
  Tween& RotateTo(Transform& transform, Vec3 worldEulerDegrees, float seconds);
  Tween& RotateTo(Transform& transform, Quat world, float seconds);
  Tween& RotateLocalTo(Transform& transform, Vec3 localEulerDegrees, float seconds);
  Tween& RotateLocalTo(Transform& transform, Quat local, float seconds);
  // Turns to face a world point; verticalAxisOnly keeps the tilt and turns on the ground.
  Tween& LookAt(Transform& transform, Vec3 worldPoint, float seconds, bool verticalAxisOnly = false);

  // Widgets and lights (the target is the component).
  Tween& FadeTo(Graphic& graphic, float alpha, float seconds);
  Tween& FillTo(Image& image, float fillAmount, float seconds);
  Tween& IntensityTo(Light& light, float intensity, float seconds);

  // Plain numbers. With a target, the tween ends quietly once the target is gone.
  Tween& To(std::function<double()> getter, std::function<void(double)> setter, double to, float seconds,
            Tracked* target = nullptr);
  Tween& Value(double from, double to, float seconds, std::function<void(double)> setter, Tracked* target = nullptr);

  // Kills, without callbacks, the tweens made for exactly this target. Returns how many.
  int KillTweensOf(const Tracked& target);
  int KillTweensOf(const Transform& transform);
  int CountTweensOf(const Tracked& target) const;
  void KillAll();

  void Step(const Clock& clock);
  std::size_t RunningCount() const;
  // Records held by the pool, running or free.
  std::size_t PoolSize() const { return _records.size(); }

 private:
  friend class TweenHandle;
  Tween& Make(Tween::Kind kind, Tracked* target, float seconds);
  Tween& MakeFor(Tween::Kind kind, Transform& transform, float seconds);
  Tween* Resolve(std::uint32_t index, std::uint32_t serial);
  void Release(Tween& tween);

  std::deque<Tween> _records;
  std::vector<std::uint32_t> _free;
  // Records in use (running or killed but not yet released) in the order they were made, so a
  // step walks only those.
  std::vector<std::uint32_t> _inUse;
  std::uint64_t _pass = 0;
  bool _stepping = false;
};

}  // namespace kindling
