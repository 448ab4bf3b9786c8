/*
 * Builds indexed triangle meshes from simple solids. Each Add method appends to the same two
 * vectors, so shapes pile up in one mesh and their indices count from the vertices already there.
 * That lets a caller note vertices.size(), add a shape and then move only that shape with
 * TransformFrom. Indices are 16-bit, so one mesh can address at most 65536 vertices.
 */
#include "render_gl/mesh_data.hpp"

#include <cmath>
#include <numbers>

namespace kindling {
namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
}  // namespace

// Returns the new vertex's index for use in AddTriangle. Past index 65535 the cast would wrap
// round to early vertices, so callers must keep meshes below that size.
std::uint16_t MeshData::AddVertex(Vec3 p, Vec3 n, PartColor c) {
  vertices.push_back({p, n, c.color.r, c.color.g, c.color.b, c.materialMix});
  return static_cast<std::uint16_t>(vertices.size() - 1);
}

void MeshData::AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void MeshData::AddBox(Vec3 center, Vec3 size, PartColor color) {
  const Vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  // Each face gets its own four vertices, 24 in all, because a corner shared by three faces would
  // need three normals. In every row of the table u cross v equals the normal, which keeps the
  // winding the same on all six sides; a new row order must keep that.
  for (const auto& f : faces) {
    const Vec3 n = f[0], u = f[1], v = f[2];
    const Vec3 c = center + Scale(n, h);
    const Vec3 du = Scale(u, h), dv = Scale(v, h);
    std::uint16_t a = AddVertex(c - du - dv, n, color);
    std::uint16_t b = AddVertex(c + du - dv, n, color);
    std::uint16_t d = AddVertex(c + du + dv, n, color);
    std::uint16_t e = AddVertex(c - du + dv, n, color);
    AddTriangle(a, b, d);
    AddTriangle(a, d, e);
  }
}

// The winding follows from halfU and halfV alone; the normal is stored as given and should have
// length 1, as it isn't normalized here.
void MeshData::AddFace(Vec3 center, Vec3 normal, Vec3 halfU, Vec3 halfV, PartColor color) {
  std::uint16_t a = AddVertex(center - halfU - halfV, normal, color);
  std::uint16_t b = AddVertex(center + halfU - halfV, normal, color);
  std::uint16_t d = AddVertex(center + halfU + halfV, normal, color);
  std::uint16_t e = AddVertex(center - halfU + halfV, normal, color);
  AddTriangle(a, b, d);
  AddTriangle(a, d, e);
}

void MeshData::AddCylinder(Vec3 base, float radius, float topRadius, float height, int segments, PartColor color) {
  // The side normal tilts up by the taper: radius 0.14 closing to 0 over a height of 0.25 gives
  // 0.56 up for each 1 outward. A straight tube gives 0. A height of 0 divides by 1 instead.
  const float slope = (radius - topRadius) / (height > 0 ? height : 1.0f);
  const std::uint16_t first = static_cast<std::uint16_t>(vertices.size());
  // Runs one step past the last segment, so the seam has its own pair of vertices and the loop
  // below needs no wrap-around. Pairs are bottom then top, hence the stride of 2.
  for (int i = 0; i <= segments; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    const float c = std::cos(a), s = std::sin(a);
    const Vec3 n = Vec3{c, slope, s}.Normalized();
    AddVertex(base + Vec3{c * radius, 0, s * radius}, n, color);
    AddVertex(base + Vec3{c * topRadius, height, s * topRadius}, n, color);
  }
  for (int i = 0; i < segments; ++i) {
    const auto b0 = static_cast<std::uint16_t>(first + i * 2);
    AddTriangle(b0, static_cast<std::uint16_t>(b0 + 1), static_cast<std::uint16_t>(b0 + 3));
    AddTriangle(b0, static_cast<std::uint16_t>(b0 + 3), static_cast<std::uint16_t>(b0 + 2));
  }
  AddDisc(base + Vec3{0, height, 0}, topRadius, topRadius, segments, color);
  const std::size_t bottom = vertices.size();
  AddDisc(base, radius, radius, segments, color);
  // AddDisc writes upward normals, so those of the lower cap are turned down afterwards. The caps
  // don't share the side's vertices, which keeps the rim a hard edge.
  for (std::size_t i = bottom; i < vertices.size(); ++i) vertices[i].normal = {0, -1, 0};
}

void MeshData::AddSphere(Vec3 center, Vec3 radii, int rings, int segments, PartColor color) {
  const std::uint16_t first = static_cast<std::uint16_t>(vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const float phi = std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float theta = kTau * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 unit{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      // Dividing by the radii, where the position multiplies by them, gives the true normal of a
      // stretched sphere. No radius may be 0.
      const Vec3 n = Vec3{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}.Normalized();
      AddVertex(center + Scale(unit, radii), n, color);
    }
  }
  // A row holds segments + 1 vertices because the seam is doubled: 12 rings of 18 segments make 13
  // * 19 = 247 vertices. At the poles a whole row falls on one point, so one triangle of each pair
  // there has no area.
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint16_t>(first + r * row + s);
      const auto b = static_cast<std::uint16_t>(a + row);
      AddTriangle(a, b, static_cast<std::uint16_t>(b + 1));
      AddTriangle(a, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(a + 1));
    }
  }
}

void MeshData::AddDisc(Vec3 center, float radiusX, float radiusZ, int segments, PartColor color) {
  const std::uint16_t middle = AddVertex(center, {0, 1, 0}, color);
  for (int i = 0; i <= segments; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    AddVertex(center + Vec3{std::cos(a) * radiusX, 0, std::sin(a) * radiusZ}, {0, 1, 0}, color);
  }
  for (int i = 0; i < segments; ++i) {
    // The rim starts right after the middle vertex. The last triangle ends on the repeated first
    // rim point, so 12 segments take 14 vertices.
    AddTriangle(middle, static_cast<std::uint16_t>(middle + 1 + i), static_cast<std::uint16_t>(middle + 2 + i));
  }
}

void MeshData::TransformFrom(std::size_t from, const Mat4& transform) {
  float normal[9];
  // Normals need the inverse transpose to stay perpendicular under uneven scale. It changes their
  // length, hence the Normalized() below.
  transform.NormalMatrix(normal);
  for (std::size_t i = from; i < vertices.size(); ++i) {
    MeshVertex& v = vertices[i];
    v.position = transform.TransformPoint(v.position);
    const Vec3 n = v.normal;
    v.normal = Vec3{normal[0] * n.x + normal[3] * n.y + normal[6] * n.z, normal[1] * n.x + normal[4] * n.y + normal[7] * n.z,
                    normal[2] * n.x + normal[5] * n.y + normal[8] * n.z}
                   .Normalized();
  }
}

// The offset must be taken before the insert, as it shifts the other mesh's indices past the
// vertices already here. `other` must be a different mesh, since both vectors grow while it is
// read.
void MeshData::Append(const MeshData& other) {
  const auto offset = static_cast<std::uint16_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (std::uint16_t i : other.indices) indices.push_back(static_cast<std::uint16_t>(i + offset));
}

}  // namespace kindling
