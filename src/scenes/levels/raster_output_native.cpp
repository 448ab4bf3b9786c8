// The stb headers come from Debian's libstb-dev, which the web build does not see.
#include <cstring>

#include "scenes/levels/raster_image.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include <cerrno>
#include <cstdio>
#include <vector>

namespace kindling {

void RasterImage::DrawText(float x, float y, const std::string& text, float scale, Rgb color) {
  // The font's quads are in its own small pixel units; 16 bytes per corner, 4 corners per quad.
  std::vector<char> buffer(text.size() * 270 + 64);
  unsigned char none[4] = {0, 0, 0, 0};
  int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), none, buffer.data(),
                                  static_cast<int>(buffer.size()));
  for (int q = 0; q < quads; ++q) {
    float v[4][2];
    for (int k = 0; k < 4; ++k) std::memcpy(v[k], buffer.data() + (q * 4 + k) * 16, sizeof(float) * 2);
    FillRect(x + v[0][0] * scale, y + v[0][1] * scale, x + v[2][0] * scale, y + v[2][1] * scale, color);
  }
}

bool WritePng(const std::string& path, const RasterImage& image, std::string& error) {
  if (image.Width() <= 0 || image.Height() <= 0) {
    error = "the image is empty";
    return false;
  }
  errno = 0;
  if (!stbi_write_png(path.c_str(), image.Width(), image.Height(), 3, image.Pixels().data(), image.Width() * 3)) {
    error = errno ? std::string("cannot write: ") + std::strerror(errno) : std::string("cannot write the PNG");
    return false;
  }
  return true;
}

}  // namespace kindling
