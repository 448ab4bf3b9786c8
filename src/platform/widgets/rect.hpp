#pragma once
#include "platform/math/vec.hpp"

namespace kindling {

// An axis-aligned rectangle on the screen or in a widget's space: its lower-left corner and
// its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside; an empty rectangle holds nothing.
  constexpr bool Contains(Vec2 p) const {
    return width > 0 && height > 0 && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
  static constexpr Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
};

}  // namespace kindling
