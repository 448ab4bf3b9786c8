#pragma once
#include <functional>
#include <string>

#include "platform/math/quat.hpp"
#include "platform/scene/scene.hpp"

namespace kindling {

// A template is code that builds an object tree; Copy makes a fresh tree from it and wakes
// it up at once, so the copy's OnCreated has run when Copy returns.
struct ObjectTemplate {
  std::string name;
  std::function<void(SceneObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

SceneObject& Copy(const ObjectTemplate& from, SceneObject& parent);
SceneObject& Copy(const ObjectTemplate& from, Scene& scene, Vec3 position = {}, Quat rotation = Quat::Identity());

}  // namespace kindling
