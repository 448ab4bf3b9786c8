#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/material.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/recycled_memory.hpp"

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

// A material made in recycled memory, as the scene's objects are, so a reloaded picture's
// materials take the last one's blocks.
inline std::shared_ptr<Material> NewMaterial(Color color = {}) {
  return std::allocate_shared<Material>(RecycledAllocator<Material>(), color);
}
using MeshMaterials = RecycledVector<std::shared_ptr<Material>>;

// Draws its object's transform as a mesh with one or more materials.
class MeshRenderer : public Component {
 public:
  MeshRenderer() : materials{NewMaterial()} {}
  explicit MeshRenderer(MeshKind kind, Color color = {}) : mesh(kind), materials{NewMaterial(color)} {}

  MeshKind mesh = MeshKind::Cube;
  // An authored mesh by name (a stick shape, a worker); empty draws `mesh`.
  std::string meshName;
  MeshMaterials materials;

  // Null when there is no such material.
  Material* GetMaterial(std::size_t index = 0) const {
    return index < materials.size() ? materials[index].get() : nullptr;
  }
  // Drawn this frame: enabled and its object on in the scene.
  bool IsVisible() const { return IsActive() && mesh != MeshKind::None; }
};

}  // namespace kindling
