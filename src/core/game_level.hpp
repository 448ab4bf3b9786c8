#pragma once
#include <functional>
#include <vector>

namespace kindling {

class Scene;
class SceneObject;
struct LevelTemplate;

// The list of level templates, in template order (index 0 is level 1). Data shared by every
// gameplay scene; the scene builder fills it and says how an instance is built.
class GameLevel {
 public:
  // Builds a template's objects into the scene and returns the level's root.
  using InstanceBuilder = std::function<SceneObject&(const LevelTemplate&, Scene&)>;

  // A new instance of template `index` in `scene`; null when there is no such template (past
  // the end, negative, or a file that could not be read) or no way to build one.
  SceneObject* GetLevel(int index, Scene& scene) const;
  // The same in the active scene.
  SceneObject* GetLevel(int index) const;

  std::vector<const LevelTemplate*> listData;
  InstanceBuilder buildInstance;
};

}  // namespace kindling
