/*
 * Small value types for points, directions and colours, with the arithmetic the rest of the math
 * is built on. Everything is passed and returned by value, and apart from += and -= the operators
 * leave their operands alone. Length, Distance and Normalized go through std::sqrt and so are not
 * constexpr, unlike the plain arithmetic. The colour blend reuses the scalar Lerp for each
 * channel.
 */
#pragma once
#include <cmath>

namespace kindling {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  // Exact comparison of each float, without a tolerance: two results that differ only by rounding
  // are unequal.
  constexpr bool operator==(const Vec3&) const = default;
  // A copy with one coordinate replaced.
  constexpr Vec3 WithX(float v) const { return {v, y, z}; }
  constexpr Vec3 WithY(float v) const { return {x, v, z}; }
  constexpr Vec3 WithZ(float v) const { return {x, y, v}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // A vector of length 1e-6 or less comes back as zero instead of being divided by almost nothing,
  // so the result has length 1 or 0 and callers must allow for both.
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-6f ? *this / l : Vec3{};
  }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};

constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments sets the sign: Cross(Right(), Up()) is (0, 0, 1), which is Forward(),
// and swapping them gives (0, 0, -1).
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
// t is not clamped, so values outside 0 to 1 extrapolate: Lerp(2, 6, 1.5) is 2 + 4 * 1.5 = 8.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};
constexpr Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace kindling
