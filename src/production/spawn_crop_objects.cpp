/*
 * Moves cropObject, not its own object, to startingPoint once; if either is missing nothing moves.
 */
#include "production/spawn_crop_objects.hpp"

#include "platform/scene/scene_object.hpp"

namespace kindling {

void SpawnCropObjects::OnFirstFrame() {
  if (cropObject && startingPoint) cropObject->transform.SetPosition(startingPoint->transform.Position());
}

}  // namespace kindling
