/*
 * Switches off a tagged object on contact instead of destroying it, and ignores other objects.
 */
#include "bonus/destroy_rocket.hpp"

#include "platform/scene/scene_object.hpp"

namespace kindling {

void DestroyRocket::OnContact(SceneObject& other) {
  if (other.tag == kRocketTag) other.SwitchOff();
}

}  // namespace kindling
