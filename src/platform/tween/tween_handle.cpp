/*
 * Resolves a handle through its owning pool, which must still exist when the handle is used.
 */
#include "platform/tween/tween_handle.hpp"

#include "platform/tween/tween.hpp"
#include "platform/tween/tweens.hpp"

namespace kindling {

Tween* TweenHandle::Get() const { return _owner ? _owner->Resolve(_index, _serial) : nullptr; }

void TweenHandle::Kill() const {
  if (Tween* t = Get()) t->Kill();
}

}  // namespace kindling
