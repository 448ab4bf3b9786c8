#include "platform/physics/physics.hpp"

namespace kindling {
void Physics::Step(SceneManager&) {}
}  // namespace kindling
