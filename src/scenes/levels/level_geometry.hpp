#pragma once
#include <array>
#include <vector>

#include "scenes/levels/level_template.hpp"

namespace kindling {

// Ground-plane geometry shared by the builder, the layout check and the preview. A GroundPoint is
// (x, z) of the world.

struct GroundPoint {
  float x = 0, z = 0;
};

struct GroundBox {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  bool empty = true;
  void Include(GroundPoint p);
  void Include(const GroundBox& other);
  GroundBox Expanded(float by) const;
  float Width() const { return maxX - minX; }
  float Depth() const { return maxZ - minZ; }
  GroundPoint Center() const { return {(minX + maxX) / 2, (minZ + maxZ) / 2}; }
  bool Contains(GroundPoint p) const { return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ; }
};

// What a piece or the box covers on the ground: a turned rectangle, or a disc.
struct GroundShape {
  GroundPoint center;
  float halfLength = 0, halfWidth = 0;  // along the shape's own x and z
  float yawDegrees = 0;
  bool round = false;
  float radius = 0;
  std::array<GroundPoint, 4> Corners() const;
  GroundBox Bounds() const;
};

// Sizes at scale 1 (stick length 1, tile 1 x 1, round pieces by diameter).
inline constexpr float kStickWidth = 0.1f;
inline constexpr float kNailDiameter = 0.25f;
inline constexpr float kCandleDiameter = 0.4f;
inline constexpr float kRocketDiameter = 0.4f;
inline constexpr float kBoxLength = 1.2f;  // along the box's own x
inline constexpr float kBoxWidth = 0.8f;

GroundPoint Ground(LevelPoint p);
// The world direction that a yaw turns the local +x axis to.
GroundPoint YawToAxisX(float yawDegrees);
float YawOfAxisX(GroundPoint direction);

GroundShape ShapeOf(const LevelSlot& slot);
GroundShape ShapeOf(const LevelBox& box);
GroundBox BoundsOf(const std::vector<LevelSlot>& slots);

float Distance(GroundPoint a, GroundPoint b);
float DistanceToSegment(GroundPoint p, GroundPoint a, GroundPoint b);
bool SegmentsCross(GroundPoint a, GroundPoint b, GroundPoint c, GroundPoint d);
// Gap between a walked segment and a shape; 0 when they touch.
float SegmentGap(GroundPoint a, GroundPoint b, const GroundShape& shape);

}  // namespace kindling
