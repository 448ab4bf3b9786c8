#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/material.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// The shapes the renderer knows how to build.
enum class MeshKind {
  None,
  Cube,
  Sphere,
  Cylinder,
  Capsule,
  Plane,  // 10 x 10 on the ground, facing up
  Quad,   // 1 x 1, facing -z
};

// Draws its object's transform as a mesh with one or more materials.
class MeshRenderer : public Component {
 public:
  MeshRenderer() : materials{std::make_shared<Material>()} {}
  explicit MeshRenderer(MeshKind kind, Color color = {}) : mesh(kind), materials{std::make_shared<Material>(color)} {}

  MeshKind mesh = MeshKind::Cube;
  // An authored mesh by name (a stick shape, a worker); empty draws `mesh`.
  std::string meshName;
  std::vector<std::shared_ptr<Material>> materials;

  // Null when there is no such material.
  Material* GetMaterial(std::size_t index = 0) const {
    return index < materials.size() ? materials[index].get() : nullptr;
  }
  // Drawn this frame: enabled and its object on in the scene.
  bool IsVisible() const { return IsActive() && mesh != MeshKind::None; }
};

}  // namespace kindling
