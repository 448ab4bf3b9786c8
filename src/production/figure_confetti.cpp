/*
 * Fits the confetti to the world bounds named "figure" each time it is switched on; with empty
 * bounds it keeps its place and spread.
 */
#include "production/figure_confetti.hpp"

#include <algorithm>

#include "platform/app/screen_locate.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void FigureConfetti::OnSwitchedOn() {
  const NamedWorldBounds* named = NamedWorldBounds::Current;
  const Bounds3 figure = named ? named->WorldBoundsNamed("figure") : Bounds3{};
  if (figure.Empty()) return;
  const Vec3 middle = (figure.min + figure.max) * 0.5f;
  GetTransform().SetPosition({middle.x, figure.max.y + height, middle.z});
  if (auto* system = Object().GetComponent<ParticleSystem>()) {
    // Half the longer horizontal side: a figure 4 wide and 6 deep gives a radius of 3.
    system->startRadius = 0.5f * std::max(figure.max.x - figure.min.x, figure.max.z - figure.min.z);
  }
}

}  // namespace kindling
