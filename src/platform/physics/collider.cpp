#include "platform/physics/collider.hpp"

#include "platform/app/app.hpp"

namespace kindling {

// Colliders register for their whole life, not only while on: a subclass that overrides the
// switch callbacks cannot forget to, and Physics checks IsActive() where it matters.
Collider::Collider() {
  if (App* app = App::CurrentOrNull()) app->physics.Add(*this);
}

Collider::~Collider() {
  if (_physics) _physics->Remove(*this);
}

}  // namespace kindling
