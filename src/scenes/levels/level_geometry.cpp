/*
 * Reduces pieces and the box to footprints on the ground, each a turned rectangle or a disc, and
 * measures bounds and distances with them. ShapeOf builds a footprint, Corners and Bounds derive
 * its outline, and SegmentGap joins the point, crossing and containment tests into one distance. A
 * positive yaw carries +x towards -z, and YawToAxisX and YawOfAxisX must agree on that sign.
 */
#include "scenes/levels/level_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kindling {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float Cross2(GroundPoint o, GroundPoint a, GroundPoint b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// A point is outside when it lies left of one edge and right of another. This works for either
// winding, and a point on an edge counts as inside.
bool InsideConvex(GroundPoint p, const std::array<GroundPoint, 4>& c) {
  bool pos = false, neg = false;
  for (std::size_t i = 0; i < 4; ++i) {
    float s = Cross2(c[i], c[(i + 1) % 4], p);
    pos = pos || s > 0;
    neg = neg || s < 0;
  }
  return !(pos && neg);
}
}  // namespace

void GroundBox::Include(GroundPoint p) {
  // The first point replaces the zeros; without this the origin would count as part of the box.
  if (empty) {
    minX = maxX = p.x;
    minZ = maxZ = p.z;
    empty = false;
    return;
  }
  minX = std::min(minX, p.x);
  maxX = std::max(maxX, p.x);
  minZ = std::min(minZ, p.z);
  maxZ = std::max(maxZ, p.z);
}

void GroundBox::Include(const GroundBox& other) {
  if (other.empty) return;
  Include(GroundPoint{other.minX, other.minZ});
  Include(GroundPoint{other.maxX, other.maxZ});
}

GroundBox GroundBox::Expanded(float by) const {
  GroundBox b = *this;
  b.minX -= by;
  b.minZ -= by;
  b.maxX += by;
  b.maxZ += by;
  return b;
}

GroundPoint YawToAxisX(float yawDegrees) {
  // A turn about y carries +x to (cos, -sin) on the ground.
  float r = yawDegrees * kDegToRad;
  return {std::cos(r), -std::sin(r)};
}

float YawOfAxisX(GroundPoint d) {
  // Negating z matches the sign in YawToAxisX: direction (0, 1) gives -90, returned as 270.
  float deg = std::atan2(-d.z, d.x) / kDegToRad;
  if (deg < 0) deg += 360;
  return deg;
}

std::array<GroundPoint, 4> GroundShape::Corners() const {
  GroundPoint ax = YawToAxisX(yawDegrees);
  GroundPoint az{-ax.z, ax.x};  // the local z axis, a quarter turn from x
  GroundPoint c = center;
  auto at = [&](float u, float v) {
    return GroundPoint{c.x + ax.x * u + az.x * v, c.z + ax.z * u + az.z * v};
  };
  // Corners go round the outline in order, because InsideConvex and SegmentGap pair each with the
  // next to form the edges.
  return {at(-halfLength, -halfWidth), at(halfLength, -halfWidth), at(halfLength, halfWidth),
          at(-halfLength, halfWidth)};
}

GroundBox GroundShape::Bounds() const {
  GroundBox b;
  if (round) {
    b.Include(GroundPoint{center.x - radius, center.z - radius});
    b.Include(GroundPoint{center.x + radius, center.z + radius});
    return b;
  }
  for (GroundPoint p : Corners()) b.Include(p);
  return b;
}

GroundPoint Ground(LevelPoint p) { return {p.x, p.z}; }

GroundShape ShapeOf(const LevelSlot& slot) {
  GroundShape s;
  s.center = Ground(slot.position);
  s.yawDegrees = slot.rotation.y;
  switch (slot.piece) {
    case PieceKind::Stick:
      s.halfLength = 0.5f * slot.scale.x;
      s.halfWidth = 0.5f * kStickWidth * slot.scale.z;
      break;
    case PieceKind::Square:
    case PieceKind::Jigsaw:
      s.halfLength = 0.5f * slot.scale.x;
      s.halfWidth = 0.5f * slot.scale.z;
      break;
    case PieceKind::Nail:
      s.round = true;
      s.radius = 0.5f * kNailDiameter * slot.scale.x;
      break;
    case PieceKind::Candle:
      s.round = true;
      s.radius = 0.5f * kCandleDiameter * slot.scale.x;
      break;
    case PieceKind::Rocket:
      s.round = true;
      s.radius = 0.5f * kRocketDiameter * slot.scale.x;
      break;
  }
  return s;
}

GroundShape ShapeOf(const LevelBox& box) {
  GroundShape s;
  s.center = Ground(box.position);
  s.yawDegrees = box.rotation.y;
  s.halfLength = kBoxLength / 2;
  s.halfWidth = kBoxWidth / 2;
  return s;
}

GroundBox BoundsOf(const std::vector<LevelSlot>& slots) {
  GroundBox b;
  for (const LevelSlot& s : slots) b.Include(ShapeOf(s).Bounds());
  return b;
}

float Distance(GroundPoint a, GroundPoint b) { return std::hypot(a.x - b.x, a.z - b.z); }

float DistanceToSegment(GroundPoint p, GroundPoint a, GroundPoint b) {
  float dx = b.x - a.x, dz = b.z - a.z;
  float len2 = dx * dx + dz * dz;
  // A segment of no length is treated as the point a, which lets callers pass the same point
  // twice. The clamp keeps the nearest point on the segment: for p (3, 1) and a segment from (0,
  // 0) to (2, 0), t = 1.5 becomes 1 and the distance is 1.41.
  float t = len2 > 1e-12f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return Distance(p, {a.x + dx * t, a.z + dz * t});
}

bool SegmentsCross(GroundPoint a, GroundPoint b, GroundPoint c, GroundPoint d) {
  float d1 = Cross2(c, d, a), d2 = Cross2(c, d, b), d3 = Cross2(a, b, c), d4 = Cross2(a, b, d);
  // Segments overlapping along one line give false here; SegmentGap still finds 0 for them through
  // the end-point distances.
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

float SegmentGap(GroundPoint a, GroundPoint b, const GroundShape& shape) {
  if (shape.round) return std::max(0.0f, DistanceToSegment(shape.center, a, b) - shape.radius);
  auto c = shape.Corners();
  if (InsideConvex(a, c) || InsideConvex(b, c)) return 0;
  float gap = 1e30f;
  for (std::size_t i = 0; i < 4; ++i) {
    GroundPoint e0 = c[i], e1 = c[(i + 1) % 4];
    if (SegmentsCross(a, b, e0, e1)) return 0;
    // Segments that do not cross are nearest at an end of one of them, so these distances, taken
    // over the four edges, are enough.
    gap = std::min({gap, DistanceToSegment(e0, a, b), DistanceToSegment(a, e0, e1), DistanceToSegment(b, e0, e1)});
  }
  return gap;
}

}  // namespace kindling
