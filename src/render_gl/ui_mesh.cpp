/*
 * Turns widgets, sprites and glyphs into triangles in one growing vertex list. AddImage draws a
 * radial fill as a fan of triangles and hands other images to AddSprite with the part to show.
 * AddSprite chooses between a plain box, a whole sprite and nine slices, and sends its rectangles
 * through AddQuad, as AddGlyphs does. Vertices are only appended, so the order of calls is the
 * drawing order. Flat colours sample the font atlas's white point, which lets them share one
 * texture with art and text.
 */
#include "render_gl/ui_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kindling {
namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

float Lerp01(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void UiMesh::AddQuad(Rect screen, float u0, float v0, float u1, float v1, Color color, const Rect* clip) {
  float x0 = screen.x, y0 = screen.y, x1 = screen.x + screen.width, y1 = screen.y + screen.height;
  float ua = u0, ub = u1, vTop = v0, vBottom = v1;
  if (clip) {
    const float cx0 = std::max(x0, clip->x), cx1 = std::min(x1, clip->x + clip->width);
    const float cy0 = std::max(y0, clip->y), cy1 = std::min(y1, clip->y + clip->height);
    // Leaves before the divisions below when nothing overlaps; past this point w and h are above
    // zero.
    if (cx0 >= cx1 || cy0 >= cy1) return;
    const float w = x1 - x0, h = y1 - y0;
    // A quad from x 0 to 100 with u 0 to 1, clipped to 25 to 75, keeps u 0.25 to 0.75.
    ua = Lerp01(u0, u1, (cx0 - x0) / w);
    ub = Lerp01(u0, u1, (cx1 - x0) / w);
    // Screen y grows upwards while v grows downwards, so the bottom edge starts from v1 and moves
    // towards v0.
    vBottom = Lerp01(v1, v0, (cy0 - y0) / h);
    vTop = Lerp01(v1, v0, (cy1 - y0) / h);
    x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1;
  }
  if (x0 >= x1 || y0 >= y1) return;
  const UiVertex a{x0, y0, ua, vBottom, color.r, color.g, color.b, color.a};
  const UiVertex b{x1, y0, ub, vBottom, color.r, color.g, color.b, color.a};
  const UiVertex c{x1, y1, ub, vTop, color.r, color.g, color.b, color.a};
  const UiVertex d{x0, y1, ua, vTop, color.r, color.g, color.b, color.a};
  // Two triangles sharing the diagonal a to c, both counter-clockwise with y up.
  vertices.insert(vertices.end(), {a, b, c, a, c, d});
}

// The three corners share one atlas point, so the triangle comes out in a flat colour.
void UiMesh::AddTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 uv, Color color) {
  vertices.push_back({a.x, a.y, uv.x, uv.y, color.r, color.g, color.b, color.a});
  vertices.push_back({b.x, b.y, uv.x, uv.y, color.r, color.g, color.b, color.a});
  vertices.push_back({c.x, c.y, uv.x, uv.y, color.r, color.g, color.b, color.a});
}

// Origin 1 fills from the right or the top, other values from the left or the bottom: 200 wide at
// 0.25 from the right starts 150 in and is 50 wide. Other methods return the whole rectangle.
Rect FillRect(Rect r, FillMethod method, int origin, float amount) {
  const float f = std::clamp(amount, 0.0f, 1.0f);
  if (method == FillMethod::Horizontal) {
    const float w = r.width * f;
    return origin == 1 ? Rect{r.x + r.width - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height};
  }
  if (method == FillMethod::Vertical) {
    const float h = r.height * f;
    return origin == 1 ? Rect{r.x, r.y + r.height - h, r.width, h} : Rect{r.x, r.y, r.width, h};
  }
  return r;
}

Vec2 RadialEdgePoint(Rect r, float degrees) {
  const Vec2 c = r.Center();
  const float dx = std::cos(degrees * kDegrees), dy = std::sin(degrees * kDegrees);
  const float hx = r.width * 0.5f, hy = r.height * 0.5f;
  // A ray almost parallel to a side never meets it; the huge distance makes the other side win and
  // avoids dividing by zero.
  const float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
  const float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
  // The nearer side is where the ray leaves. For 200 × 100 at 45 degrees the top is 70.7 away and
  // the side 141.4, so the point is 50 right and 50 up from the centre.
  const float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

void UiMesh::AddImage(const WidgetAtlas& atlas, Rect screen, const Image& image, Color color, float unitScale) {
  if (screen.width <= 0 || screen.height <= 0 || color.a <= 0) return;
  const Vec2 white = atlas.Font().WhiteUv();
  if (image.filled && image.fillMethod == FillMethod::Radial360) {
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    // Degrees for origins 0 to 3: bottom, right, top, left. Values outside are clamped to the
    // nearest of these.
    static constexpr float kStartAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = kStartAngle[std::clamp(image.fillOrigin, 0, 3)];
    const float sweep = (image.fillClockwise ? -360.0f : 360.0f) * amount;
    // The edge is straight between corners, so the sweep's start, the corners it passes and its
    // end make the exact shape.
    const Vec2 centre = screen.Center();
    const float hx = screen.width * 0.5f, hy = screen.height * 0.5f;
    // Depends on the shape: 45 degrees for a square, about 26.6 for 200 × 100.
    const float cornerAngle = std::atan2(hy, hx) / kDegrees;
    const float corners[4] = {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle, 360.0f - cornerAngle};
    const float direction = sweep < 0 ? -1.0f : 1.0f;
    // Room for the start, up to four corners and the end.
    float stops[6];
    int count = 0;
    stops[count++] = 0.0f;
    // Distances along the sweep to each corner, in order.
    float passed[4];
    int passedCount = 0;
    for (float corner : corners) {
      // Adding 720 keeps the value positive, since fmod would keep a minus sign. Clockwise from
      // the top, the 45 degree corner gives (45 - 90) × -1 = 45.
      float d = std::fmod((corner - start) * direction + 720.0f, 360.0f);
      // Corners that fall on the start or end are left out, since they would only add an empty
      // triangle.
      if (d > 1e-4f && d < std::fabs(sweep) - 1e-4f) passed[passedCount++] = d;
    }
    // The corner table runs counter-clockwise from the right, so distances from another start or
    // direction come out of order. The fan needs them rising or its triangles would overlap.
    for (int i = 1; i < passedCount; ++i) {
      for (int j = i; j > 0 && passed[j - 1] > passed[j]; --j) std::swap(passed[j - 1], passed[j]);
    }
    for (int i = 0; i < passedCount; ++i) stops[count++] = passed[i];
    stops[count++] = std::fabs(sweep);
    Vec2 previous = RadialEdgePoint(screen, start);
    for (int i = 1; i < count; ++i) {
      const Vec2 next = RadialEdgePoint(screen, start + direction * stops[i]);
      // A clockwise sweep winds these triangles the opposite way from AddQuad's, so the mesh
      // relies on being drawn without face culling.
      AddTriangle(centre, previous, next, white, color);
      previous = next;
    }
    return;
  }
  // A straight fill cuts the picture rather than squeezing it: AddSprite still gets the full
  // rectangle for its layout.
  const Rect shown = image.filled ? FillRect(screen, image.fillMethod, image.fillOrigin, image.fillAmount) : screen;
  AddSprite(atlas, screen, image.sprite, color, unitScale, shown);
}

void UiMesh::AddSprite(const WidgetAtlas& atlas, Rect screen, const std::string& sprite, Color color, float unitScale,
                       Rect shown) {
  if (shown.width <= 0 || shown.height <= 0 || screen.width <= 0 || screen.height <= 0 || color.a <= 0) return;
  const Vec2 white = atlas.Font().WhiteUv();
  if (sprite.empty()) {
    AddQuad(shown, white.x, white.y, white.x, white.y, color);
    return;
  }
  // Starts with the rounded panel's values; a sprite found in the atlas replaces all four below.
  Rect uv = atlas.Font().PanelUv();
  float corner = kPanelCornerUnits * unitScale;
  // The same corner share serves both directions, which counts on the panel being square in atlas
  // coordinates.
  float cornerU = uv.width * (FontAtlas::kPanelRadius / FontAtlas::kPanelPixels), cornerV = cornerU;
  if (const AtlasSprite* art = atlas.FindSprite(sprite)) {
    uv = art->uv;
    corner = art->slicePixels * unitScale;
    cornerU = art->sliceU;
    cornerV = art->sliceV;
  }
  // Sprites without a slice border come here, as do borders scaled down to half a pixel or less.
  if (corner <= 0.5f) {
    // A whole sprite: the shown share of it.
    const float u0 = uv.x + uv.width * (shown.x - screen.x) / screen.width;
    const float u1 = uv.x + uv.width * (shown.x + shown.width - screen.x) / screen.width;
    // v is largest at the bottom, so the share is counted from 1: showing only the lower half
    // gives v from the middle of the sprite to its bottom edge.
    const float vBottom = uv.y + uv.height * (1.0f - (shown.y - screen.y) / screen.height);
    const float vTop = uv.y + uv.height * (1.0f - (shown.y + shown.height - screen.y) / screen.height);
    AddQuad(shown, u0, vTop, u1, vBottom, color);
    return;
  }
  // Nine slices: corners keep their size, edges and middle stretch.
  corner = std::min({corner, screen.width * 0.5f, screen.height * 0.5f});
  // The corner is capped at half the shorter side, so these cuts never cross. At 40 wide, a 28
  // pixel corner becomes 20 and the middle column has no width. The atlas corners keep their size,
  // so the corner art is squeezed.
  const float xs[4] = {screen.x, screen.x + corner, screen.x + screen.width - corner, screen.x + screen.width};
  const float ys[4] = {screen.y, screen.y + corner, screen.y + screen.height - corner, screen.y + screen.height};
  const float us[4] = {uv.x, uv.x + cornerU, uv.x + uv.width - cornerU, uv.x + uv.width};
  // Atlas v grows downwards; screen y upwards.
  const float vs[4] = {uv.y + uv.height, uv.y + uv.height - cornerV, uv.y + cornerV, uv.y};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const Rect cell = Rect::FromMinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]});
      if (cell.width <= 0 || cell.height <= 0) continue;
      // Slices are laid out over the whole rectangle and cut to `shown` afterwards, so a changing
      // fill doesn't move or resize the corners. Rows count upwards, hence vs[j + 1] for the top
      // edge.
      AddQuad(cell, us[i], vs[j + 1], us[i + 1], vs[j], color, &shown);
    }
  }
}

void UiMesh::AddGlyphs(const std::vector<GlyphQuad>& glyphs, Color color) {
  for (const GlyphQuad& g : glyphs) AddQuad(g.screen, g.u0, g.v0, g.u1, g.v1, color);
}

}  // namespace kindling
