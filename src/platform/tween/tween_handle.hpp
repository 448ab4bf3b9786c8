#pragma once
#include <cstdint>

namespace kindling {

class Tween;
class Tweens;

// Names one run of a pooled tween. Get() is null once that run has completed or been killed,
// even when its record already carries a newer tween. A default handle is null.
class TweenHandle {
 public:
  TweenHandle() = default;

  Tween* Get() const;
  bool IsRunning() const { return Get() != nullptr; }
  void Kill() const;
  void Reset() { *this = TweenHandle(); }
  bool operator==(const TweenHandle&) const = default;

 private:
  friend class Tween;
  TweenHandle(Tweens* owner, std::uint32_t index, std::uint32_t serial) : _owner(owner), _index(index), _serial(serial) {}

  Tweens* _owner = nullptr;
  std::uint32_t _index = 0;
  std::uint32_t _serial = 0;
};

}  // namespace kindling
