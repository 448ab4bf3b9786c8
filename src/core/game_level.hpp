#pragma once
#include <functional>

namespace kindling {

class Scene;
class SceneObject;
struct LevelTemplate;

// The level templates, in template order (index 0 is level 1). Data shared by every gameplay
// scene; the scene builder says how many there are, where each comes from and how an instance
// is built. A template is asked for only when its level is built, so a start reads only the
// level it plays.
class GameLevel {
 public:
  // Builds a template's objects into the scene and returns the level's root.
  using InstanceBuilder = std::function<SceneObject&(const LevelTemplate&, Scene&)>;
  // The template at an index below templateCount; null for one that could not be read.
  using TemplateSource = std::function<const LevelTemplate*(int index)>;

  // A new instance of template `index` in `scene`; null when there is no such template (past
  // the end, negative, or a file that could not be read) or no way to build one.
  SceneObject* GetLevel(int index, Scene& scene) const;
  // The same in the active scene.
  SceneObject* GetLevel(int index) const;

  int templateCount = 0;
  TemplateSource templateAt;
  InstanceBuilder buildInstance;
};

}  // namespace kindling
