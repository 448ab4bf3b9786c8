/*
 * Answers the geometric questions behind contacts and ray casts for boxes and spheres already
 * placed in the world. Overlaps() picks a test by the pair of kinds, while RayEntry() first asks
 * Contains() whether the origin is inside. Box tests project onto the box's axes, which must be
 * unit length and at right angles for the distances to be true.
 */
#include "platform/physics/world_shape.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kindling {
namespace {

Vec3 ToLocal(const WorldShape& box, Vec3 world) {
  Vec3 d = world - box.center;
  return {Dot(d, box.axes[0]), Dot(d, box.axes[1]), Dot(d, box.axes[2])};
}

float Component(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
  Vec3 d = b.center - a.center;
  float r = a.radius + b.radius;
  return Dot(d, d) <= r * r;
}

bool BoxSphere(const WorldShape& box, const WorldShape& sphere) {
  Vec3 local = ToLocal(box, sphere.center);
  float outsideSquared = 0;
  for (int i = 0; i < 3; ++i) {
    float v = Component(local, i);
    float h = Component(box.halfExtents, i);
    // Clamping finds the box's nearest point on this axis, so the excess is 0 within the extent. A
    // centre at 3 against a half extent of 2 adds 1 to the squared distance.
    float excess = v - std::clamp(v, -h, h);
    outsideSquared += excess * excess;
  }
  return outsideSquared <= sphere.radius * sphere.radius;
}

// Separating axes: the 3 face normals of each box and the 9 edge cross products.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  // Parallel edges make the cross products near zero; the slack keeps them from deciding.
  constexpr float kSlack = 1e-6f;
  // r[i][j] is the cosine between axis i of a and axis j of b, so the tests below reuse these
  // products instead of going back to world vectors.
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::fabs(r[i][j]) + kSlack;
    }
  }
  const Vec3 d = b.center - a.center;
  const float t[3] = {Dot(d, a.axes[0]), Dot(d, a.axes[1]), Dot(d, a.axes[2])};
  const float ae[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  const float be[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  for (int i = 0; i < 3; ++i) {
    float rb = be[0] * absR[i][0] + be[1] * absR[i][1] + be[2] * absR[i][2];
    // A gap on one axis is enough to prove the boxes apart; equality passes, so touching counts.
    if (std::fabs(t[i]) > ae[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ae[0] * absR[0][j] + ae[1] * absR[1][j] + ae[2] * absR[2][j];
    float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(dist) > ra + be[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ae[i1] * absR[i2][j] + ae[i2] * absR[i1][j];
      float rb = be[j1] * absR[i][j2] + be[j2] * absR[i][j1];
      // The cross product axes are not unit length, but the distance and both radii carry the same
      // factor, so the comparison holds.
      float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(dist) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

bool WorldShape::Overlaps(const WorldShape& other) const {
  if (kind == Kind::Sphere && other.kind == Kind::Sphere) return SphereSphere(*this, other);
  if (kind == Kind::Box && other.kind == Kind::Box) return BoxBox(*this, other);
  return kind == Kind::Box ? BoxSphere(*this, other) : BoxSphere(other, *this);
}

bool WorldShape::Contains(Vec3 point) const {
  if (kind == Kind::Sphere) {
    Vec3 d = point - center;
    // Strict, unlike Overlaps(): a point on the surface is not inside, so a ray may start there
    // and still hit.
    return Dot(d, d) < radius * radius;
  }
  Vec3 local = ToLocal(*this, point);
  return std::fabs(local.x) < halfExtents.x && std::fabs(local.y) < halfExtents.y && std::fabs(local.z) < halfExtents.z;
}

std::optional<float> WorldShape::RayEntry(Vec3 origin, Vec3 unitDirection) const {
  if (Contains(origin)) return std::nullopt;
  if (kind == Kind::Sphere) {
    Vec3 m = origin - center;
    float b = Dot(m, unitDirection);
    float c = Dot(m, m) - radius * radius;
    if (b > 0) return std::nullopt;  // outside and heading away
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    // With radius 1 and the centre 5 straight ahead, b is -5, c is 24, disc is 1 and the entry is
    // 4.
    return std::max(0.0f, -b - std::sqrt(disc));
  }
  Vec3 o = ToLocal(*this, origin);
  Vec3 d{Dot(unitDirection, axes[0]), Dot(unitDirection, axes[1]), Dot(unitDirection, axes[2])};
  // Starting at 0 rules out a box behind the origin: a slab crossed from -6 to -4 sets tMax to -4
  // and misses.
  float tMin = 0;
  float tMax = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    float oi = Component(o, i);
    float di = Component(d, i);
    float h = Component(halfExtents, i);
    if (std::fabs(di) < 1e-9f) {
      if (std::fabs(oi) > h) return std::nullopt;  // parallel to this slab and outside it
      continue;
    }
    float t1 = (-h - oi) / di;
    float t2 = (h - oi) / di;
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  return tMin;
}

}  // namespace kindling
