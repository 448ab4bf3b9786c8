/*
 * Turns a fill fraction into a material value, looking the material up once and keeping it.
 */
#include "effects/dissolve_control.hpp"

#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void DissolveControl::OnFirstFrame() {
  valueRange = maxValue - minValue;
  Driven();
}

void DissolveControl::OnFrame() {
  if (autoUpdate) setFill(fill);
}

Material* DissolveControl::Driven() {
  if (!_material && outerMatchStick) {
    if (auto* mesh = outerMatchStick->GetComponent<MeshRenderer>()) _material = mesh->GetMaterial(0);
  }
  return _material;
}

void DissolveControl::setFill(float fillPercentage) {
  // Recomputed on each call so that changed limits count. With limits -1 and 1, a fill of 0.25
  // gives -0.5.
  valueRange = maxValue - minValue;
  if (Material* material = Driven()) material->SetFloat(kFill, minValue + valueRange * fillPercentage);
}

}  // namespace kindling
