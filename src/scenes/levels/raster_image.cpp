/*
 * Paints solid shapes into one row-major byte buffer, three bytes per pixel, with no blending, so
 * a later shape overwrites an earlier one. The polygon and circle fills clip a bounding box to the
 * image, test each pixel's centre and write through Set, which drops points outside. Lines become
 * polygons or dots, and Shrunk averages a large drawing into a smaller image.
 */
#include "scenes/levels/raster_image.hpp"

#include <algorithm>
#include <cmath>

namespace kindling {

// Negative sizes become 0. The buffer's size relies on _width and _height being declared before
// _rgb, so they are already clamped here.
RasterImage::RasterImage(int width, int height, Rgb fill)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _rgb(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 3) {
  for (std::size_t i = 0; i < _rgb.size(); i += 3) {
    _rgb[i] = fill.r;
    _rgb[i + 1] = fill.g;
    _rgb[i + 2] = fill.b;
  }
}

Rgb RasterImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
  // Widened before multiplying so a large image does not overflow int. In a 10-pixel-wide image,
  // (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 3;
  return {_rgb[i], _rgb[i + 1], _rgb[i + 2]};
}

void RasterImage::Set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 3;
  _rgb[i] = c.r;
  _rgb[i + 1] = c.g;
  _rgb[i + 2] = c.b;
}

// The corners may come in either order. Edges round to whole pixels and the right and bottom ones
// are left out: x from 1.4 to 3.6 fills columns 1 to 3, so rectangles sharing an edge do not
// overlap.
void RasterImage::FillRect(float x0, float y0, float x1, float y1, Rgb color) {
  int ix0 = std::max(0, static_cast<int>(std::lround(std::min(x0, x1))));
  int ix1 = std::min(_width, static_cast<int>(std::lround(std::max(x0, x1))));
  int iy0 = std::max(0, static_cast<int>(std::lround(std::min(y0, y1))));
  int iy1 = std::min(_height, static_cast<int>(std::lround(std::max(y0, y1))));
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) Set(x, y, color);
}

void RasterImage::FillConvex(std::span<const RasterPoint> c, Rgb color) {
  if (c.size() < 3) return;
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (const RasterPoint& p : c) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(_width - 1, static_cast<int>(std::ceil(maxX)));
  int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(_height - 1, static_cast<int>(std::ceil(maxY)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      bool pos = false, neg = false;
      for (std::size_t i = 0; i < c.size(); ++i) {
        const RasterPoint& a = c[i];
        const RasterPoint& b = c[(i + 1) % c.size()];
        // The sign tells which side of edge a-b the pixel centre lies on. A centre with no mixed
        // signs is inside, so corners may run either way round, and a centre exactly on an edge
        // counts as inside.
        float s = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        pos = pos || s > 0;
        neg = neg || s < 0;
      }
      if (!(pos && neg)) Set(x, y, color);
    }
  }
}

void RasterImage::FillCircle(RasterPoint center, float radius, Rgb color) {
  int x0 = std::max(0, static_cast<int>(std::floor(center.x - radius)));
  int x1 = std::min(_width - 1, static_cast<int>(std::ceil(center.x + radius)));
  int y0 = std::max(0, static_cast<int>(std::floor(center.y - radius)));
  int y1 = std::min(_height - 1, static_cast<int>(std::ceil(center.y + radius)));
  float r2 = radius * radius;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float dx = static_cast<float>(x) + 0.5f - center.x, dy = static_cast<float>(y) + 0.5f - center.y;
      if (dx * dx + dy * dy <= r2) Set(x, y, color);
    }
  }
}

void RasterImage::DrawLine(RasterPoint a, RasterPoint b, float width, Rgb color) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len = std::sqrt(dx * dx + dy * dy);
  float h = width / 2;
  // A line this short has no usable direction, and dividing by its length could divide by zero, so
  // it becomes a dot of the same width.
  if (len < 1e-3f) {
    FillCircle(a, h, color);
    return;
  }
  // The normal scaled to half the width: from (0, 0) to (10, 0) at width 4 the quad spans y from
  // -2 to 2, with ends cut square at a and b.
  float nx = -dy / len * h, ny = dx / len * h;
  RasterPoint quad[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
  FillConvex(quad, color);
}

void RasterImage::Paste(const RasterImage& other, int left, int top) {
  for (int y = 0; y < other._height; ++y)
    for (int x = 0; x < other._width; ++x) Set(left + x, top + y, other.At(x, y));
}

RasterImage RasterImage::Shrunk(int factor) const {
  if (factor <= 1) return *this;
  // Whole blocks only: a 10 x 7 image shrunk by 4 becomes 2 x 1, and the leftover right and bottom
  // pixels are dropped.
  RasterImage out(_width / factor, _height / factor, Rgb{});
  int n = factor * factor;
  for (int y = 0; y < out._height; ++y) {
    for (int x = 0; x < out._width; ++x) {
      int r = 0, g = 0, b = 0;
      for (int sy = 0; sy < factor; ++sy) {
        for (int sx = 0; sx < factor; ++sx) {
          Rgb c = At(x * factor + sx, y * factor + sy);
          r += c.r;
          g += c.g;
          b += c.b;
        }
      }
      out.Set(x, y, {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n), static_cast<std::uint8_t>(b / n)});
    }
  }
  return out;
}

}  // namespace kindling
