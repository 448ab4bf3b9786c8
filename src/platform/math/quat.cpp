/*
 * Builds rotations from an axis, Euler angles or a view direction, reads the angles back, and
 * blends or compares two rotations. Euler and EulerAngles are a pair: the product order in one
 * fixes the formulas in the other, so they must change together.
 */
#include "platform/math/quat.hpp"

#include <algorithm>
#include <numbers>

namespace kindling {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 degrees) {
  return AngleAxis(degrees.y, Vec3::Up()) * AngleAxis(degrees.x, Vec3::Right()) * AngleAxis(degrees.z, Vec3::Forward());
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-9f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin gives NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // Reached about 0.8 degrees from vertical.
  if (std::fabs(sinX) > 0.9999f) {
    // Looking straight up or down: fold the roll into the yaw.
    ex = std::asin(sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0.0f;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  // Normalized gives zero for a forward too short to have a direction.
  if (f == Vec3{}) return Identity();
  Vec3 r = Cross(up, f).Normalized();
  if (r == Vec3{}) r = Cross(Vec3::Forward(), f).Normalized();  // forward parallel to up
  Vec3 u = Cross(f, r);
  // Rotation matrix columns r, u, f to quaternion.
  float trace = r.x + u.y + f.z;
  Quat q;
  // Each branch divides by four times the component it takes from the root, chosen so that s is
  // never near zero. For the identity, trace is 3, s is 4 and w is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping one makes the blend take the shorter way.
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float s0 = 1.0f - t, s1 = t;
  // For nearly equal rotations sinom nears zero, so the linear weights stay and Normalized
  // restores the length.
  if (cosom < 0.9995f) {
    float omega = std::acos(cosom);
    float sinom = std::sin(omega);
    s0 = std::sin((1.0f - t) * omega) / sinom;
    s1 = std::sin(t * omega) / sinom;
  }
  return Quat{a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1}.Normalized();
}

float AngleBetween(Quat a, Quat b) {
  // The absolute value treats q and -q as equal, so the result is at most 180.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

}  // namespace kindling
