#pragma once
#include <string>

namespace kindling {

// Writes what the current framebuffer shows to a PNG file; false (and logged) on failure.
bool SaveFramebufferPng(const std::string& path, int width, int height);

}  // namespace kindling
