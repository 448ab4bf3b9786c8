#include "platform/render/material.hpp"

namespace kindling {
namespace {
// Unique over every material, so another material at a freed one's address never matches.
std::uint64_t gLastFloatsVersion = 0;
}  // namespace

void Material::SetFloat(std::string_view name, float value) {
  for (auto& [key, v] : _floats) {
    if (key == name) {
      if (v != value) _floatsVersion = ++gLastFloatsVersion;
      v = value;
      return;
    }
  }
  _floats.emplace_back(std::string(name), value);
  _floatsVersion = ++gLastFloatsVersion;
}

float Material::GetFloat(std::string_view name, float fallback) const {
  for (const auto& [key, v] : _floats) {
    if (key == name) return v;
  }
  return fallback;
}

bool Material::HasFloat(std::string_view name) const {
  for (const auto& entry : _floats) {
    if (entry.first == name) return true;
  }
  return false;
}

}  // namespace kindling
