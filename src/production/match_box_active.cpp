/*
 * Reads the marker once, on the first frame, so later marker moves are not followed.
 */
#include "production/match_box_active.hpp"

#include "platform/scene/scene_object.hpp"

namespace kindling {

void MatchBoxActive::OnFirstFrame() {
  if (startingPosition) GetTransform().SetLocalPosition(startingPosition->transform.Position());
}

}  // namespace kindling
