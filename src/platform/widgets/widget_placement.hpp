#pragma once
#include <algorithm>

#include "platform/math/vec.hpp"
#include "platform/widgets/rect.hpp"

namespace kindling {

// Where a widget sits: its rectangle in its own space (the pivot is the origin) and how that
// space maps to screen pixels, screen = origin + scale * local. Children lay out inside
// `local` and inherit the mapping, so a parent's scale scales them too.
struct WidgetPlacement {
  Vec2 origin;
  Vec2 scale{1.0f, 1.0f};
  Rect local;

  constexpr Vec2 ToScreen(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
  // A mirrored widget (negative scale) still gives a rectangle with positive size.
  constexpr Rect Screen() const {
    const Vec2 a = ToScreen(local.Min());
    const Vec2 b = ToScreen(local.Max());
    return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
  }
};

}  // namespace kindling
