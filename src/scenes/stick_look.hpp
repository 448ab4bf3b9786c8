#pragma once
#include <memory>

#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace kindling {

// A match stick in a picture's colour: the body carries the colour (a thin head alone does not
// read on a phone) and the head is the colour darkened. Material 0 stays the head, as the
// stick mesh wants it, so a dissolve on it still burns the whole stick.
inline void ColourStick(MeshRenderer& mesh, Color color) {
  constexpr float kHeadShade = 0.6f;
  mesh.materials[0]->color = {color.r * kHeadShade, color.g * kHeadShade, color.b * kHeadShade, color.a};
  mesh.materials.resize(1);
  mesh.materials.push_back(NewMaterial(color));
}

}  // namespace kindling
