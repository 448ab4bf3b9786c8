#pragma once
#include "platform/scene/object_template.hpp"

namespace kindling {

class SceneObject;

// The worker the roster copies: body mesh (first child, for the mask camera), the stick in
// hand with its carry and putting-down poses, golden glow and speed trail, the two feet, the
// animator with its walk, hold, drop, idle and celebration states on two layers, a body that
// raises the line's pick-up trigger, and the footprints.
ObjectTemplate MakeWorkerTemplate();
// The trigger at the line's pick-up place (point 0) that a worker's body raises when it walks
// up to the box; it lets the line's countdown run. Sized to catch a worker standing there but
// not one waiting at the next point.
void AddPickUpTrigger(SceneObject& pickUpPoint);
// One footprint mark.
ObjectTemplate MakeFootprintTemplate();
// The pooled earnings text and the cash burst shown over a slot where a stick lands.
ObjectTemplate MakeEarningTextTemplate();
ObjectTemplate MakeCashShowerTemplate();

}  // namespace kindling
