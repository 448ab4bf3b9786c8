#pragma once
#include <vector>

#include "scenes/levels/level_geometry.hpp"
#include "scenes/levels/level_template.hpp"

namespace kindling {

// Places everything around a figure whose slots are set: the box and its queue line, the exit,
// the gathering circle, the finale and visitor walks, the cameras and the super worker's spot.
// The figure must be centred on the origin; nothing here is random.
void PlanLevelLayout(LevelTemplate& level);

// Points to walk from `from` to `to` (excluding `from`, ending with `to`) that go round `keepOut`
// instead of through it. Both ends must lie outside it.
std::vector<GroundPoint> RouteAround(GroundPoint from, GroundPoint to, const GroundBox& keepOut);

}  // namespace kindling
