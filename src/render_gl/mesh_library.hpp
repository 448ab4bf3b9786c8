#pragma once
#include <string_view>
#include <vector>

#include "platform/render/mesh_renderer.hpp"
#include "render_gl/character_pose.hpp"
#include "render_gl/mesh_data.hpp"

namespace kindling {

// One piece of a model; character parts move with the pose, the rest stay put.
struct ModelPart {
  CharacterPart part = CharacterPart::Body;
  MeshData mesh;
};

struct ModelData {
  std::vector<ModelPart> parts;
  bool animated = false;     // a character: parts follow CharacterPose
  bool transparent = false;  // drawn blended after the solid ones
};

// Builds every shape the renderer draws, on the CPU.
class MeshLibrary {
 public:
  static MeshData BuildPrimitive(MeshKind kind);
  // Empty parts for a name it does not know (see mesh_names.hpp).
  static ModelData BuildNamed(std::string_view name);
  static const std::vector<std::string_view>& Names();
};

}  // namespace kindling
