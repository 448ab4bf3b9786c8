#include "platform/tween/tweens.hpp"

namespace kindling {
void Tweens::Step(const Clock&) {}
void Tweens::KillAll() {}
}  // namespace kindling
