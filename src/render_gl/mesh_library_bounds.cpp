/*
 * Measures the library's shapes so that other code can ask how large a MeshRenderer's mesh is. The
 * boxes come from the same builders that supply the drawn meshes, so the two agree; they are in
 * rest pose and local space.
 */
#include "render_gl/mesh_library_bounds.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/mesh_renderer.hpp"
#include "render_gl/mesh_library.hpp"

namespace kindling {
namespace {

// Passing the previous box as `out` grows it, which joins a model's parts into one.
Bounds3 BoundsOf(const MeshData& mesh, Bounds3 out = {}) {
  for (const MeshVertex& v : mesh.vertices) out.Include(v.position);
  return out;
}

// Every shape is built once, at registration; a lookup is a short walk over the names.
class MeshLibraryBounds final : public MeshBoundsSource {
 public:
  MeshLibraryBounds() {
    // Slot 0 is skipped and keeps an empty default box.
    for (std::size_t k = 1; k < _primitives.size(); ++k) {
      _primitives[k] = BoundsOf(MeshLibrary::BuildPrimitive(static_cast<MeshKind>(k)));
    }
    for (std::string_view name : MeshLibrary::Names()) {
      Bounds3 box;
      for (const ModelPart& part : MeshLibrary::BuildNamed(name).parts) box = BoundsOf(part.mesh, box);
      _named.emplace_back(std::string(name), box);
    }
  }

  Bounds3 LocalBounds(const MeshRenderer& renderer) const override {
    if (!renderer.meshName.empty()) {
      for (const auto& [name, box] : _named) {
        if (name == renderer.meshName) return box;
      }
    }
    // Also reached when a name isn't in the table.
    const auto kind = static_cast<std::size_t>(renderer.mesh);
    return kind < _primitives.size() ? _primitives[kind] : Bounds3{};
  }

 private:
  std::array<Bounds3, 7> _primitives{};
  std::vector<std::pair<std::string, Bounds3>> _named;
};

}  // namespace

void UseMeshLibraryBounds() {
  // Static, so the pointer stays valid after the return and repeated calls don't rebuild the
  // shapes.
  static const MeshLibraryBounds bounds;
  MeshBoundsSource::Current = &bounds;
}

}  // namespace kindling
