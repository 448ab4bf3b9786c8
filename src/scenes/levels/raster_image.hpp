#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "scenes/levels/color_tag.hpp"

namespace kindling {

struct RasterPoint {
  float x = 0, y = 0;  // pixels, y down
};

// A small RGB canvas for headless previews: solid shapes, no blending.
class RasterImage {
 public:
  RasterImage() = default;
  RasterImage(int width, int height, Rgb fill);

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::vector<std::uint8_t>& Pixels() const { return _rgb; }
  Rgb At(int x, int y) const;
  void Set(int x, int y, Rgb color);

  void FillRect(float x0, float y0, float x1, float y1, Rgb color);
  void FillConvex(std::span<const RasterPoint> corners, Rgb color);
  void FillCircle(RasterPoint center, float radius, Rgb color);
  void DrawLine(RasterPoint a, RasterPoint b, float width, Rgb color);
  void Paste(const RasterImage& other, int left, int top);
  // Averages each factor x factor block: previews draw big and shrink for smooth edges.
  RasterImage Shrunk(int factor) const;
  // Text in the built-in bitmap font, `scale` pixels per font pixel. Native builds only.
  void DrawText(float x, float y, const std::string& text, float scale, Rgb color);

 private:
  int _width = 0, _height = 0;
  std::vector<std::uint8_t> _rgb;
};

// Writes the image as a PNG file. Native builds only.
bool WritePng(const std::string& path, const RasterImage& image, std::string& error);

}  // namespace kindling
