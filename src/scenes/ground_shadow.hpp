#pragma once
#include <string>

#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "render_gl/mesh_names.hpp"

namespace kindling {

// A soft blob on the ground under whatever stands there, `size` across (x, z) in the
// parent's units; it moves and switches with its parent.
inline SceneObject& AddGroundShadow(SceneObject& parent, float sizeX, float sizeZ) {
  constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.22f};
  SceneObject& shadow = parent.GetScene().CreateObject("Shadow", &parent);
  shadow.transform.SetLocalScale({sizeX, 1.0f, sizeZ});
  shadow.AddComponent<MeshRenderer>(MeshKind::Cube, kShadow).meshName = std::string(meshes::kBlobShadow);
  return shadow;
}

}  // namespace kindling
