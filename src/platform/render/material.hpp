#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/vec.hpp"
#include "platform/scene/recycled_memory.hpp"

namespace kindling {

// What a mesh is drawn with: a colour and the named shader floats the effects drive
// ("_Fill" for a dissolve, "_Rimlightscale" for a highlight). Renderers share a material
// through a pointer, so one change reaches every mesh that uses it.
class Material {
 public:
  Material() = default;
  explicit Material(Color c) : color(c) {}

  Color color;

  // Setting a float that already exists does not allocate.
  void SetFloat(std::string_view name, float value);
  // Changes whenever a float changes, and differs between materials that set any: a draw
  // list made from this material (and its colour) holds while it stays the same.
  std::uint64_t FloatsVersion() const { return _floatsVersion; }
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  bool HasFloat(std::string_view name) const;
  const RecycledVector<std::pair<std::string, float>>& Floats() const { return _floats; }

 private:
  RecycledVector<std::pair<std::string, float>> _floats;
  std::uint64_t _floatsVersion = 0;  // 0: no float set
};

}  // namespace kindling
