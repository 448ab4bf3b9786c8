/*
 * Reads the framebuffer back as RGBA bytes and saves them as a PNG, turning failure into a false
 * result.
 */
#include "render_gl/gl/screenshot.hpp"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "platform/log/log.hpp"
#include "render_gl/gl/gl_api.hpp"

namespace kindling {

bool SaveFramebufferPng(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
  glFinish();
  // Rows arrive without padding, matching the stride of width * 4 given to the PNG writer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom to top; PNG rows top to bottom.
  stbi_flip_vertically_on_write(1);
  if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
    Log::Error("screenshot: could not write " + path);
    return false;
  }
  return true;
}

}  // namespace kindling
