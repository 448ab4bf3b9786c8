#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/vec.hpp"
#include "render_gl/mat4.hpp"

namespace kindling {

// One vertex of a world mesh. `materialMix` blends the vertex's own colour (0) into the
// material's colour (1), so one mesh can hold fixed-colour and tinted parts.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  float r = 1, g = 1, b = 1;
  float materialMix = 1;
};

// The colour a built part gets: fixed, or the material's (optionally darkened).
struct PartColor {
  Color color{1, 1, 1, 1};
  float materialMix = 0;
  static constexpr PartColor Fixed(Color c) { return {c, 0}; }
  static constexpr PartColor Material() { return {{1, 1, 1, 1}, 1}; }
};

// Triangles built on the CPU, uploaded once by the renderer.
class MeshData {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;

  bool Empty() const { return indices.empty(); }

  // Axis-aligned box around `center`.
  void AddBox(Vec3 center, Vec3 size, PartColor color);
  // One face: `normal` and two in-plane half axes; used for planes and quads.
  void AddFace(Vec3 center, Vec3 normal, Vec3 halfU, Vec3 halfV, PartColor color);
  // Along +y from `base`, capped at both ends; `topRadius` differs for cones.
  void AddCylinder(Vec3 base, float radius, float topRadius, float height, int segments, PartColor color);
  void AddSphere(Vec3 center, Vec3 radii, int rings, int segments, PartColor color);
  // Flat disc facing up, `radii` across x and z.
  void AddDisc(Vec3 center, float radiusX, float radiusZ, int segments, PartColor color);
  // Moves what was added since vertex `from` by `transform` (normals follow).
  void TransformFrom(std::size_t from, const Mat4& transform);
  void Append(const MeshData& other);

 private:
  std::uint16_t AddVertex(Vec3 p, Vec3 n, PartColor c);
  void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
};

}  // namespace kindling
