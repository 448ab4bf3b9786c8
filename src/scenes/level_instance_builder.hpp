#pragma once
#include "platform/scene/object_template.hpp"
#include "scenes/levels/level_template.hpp"

namespace kindling {

class FieldsScript;
class Scene;
class SceneObject;

// Building a level instance from its template: under `root` come the figure's slots (switched
// off) and its burnable twin, the walks, the box of the template's kind with its sticks, the
// camera poses and markers. The root carries the field, the figure, the line front and the
// walks, wired together; the root is left for the caller to wake up (Copy does).
FieldsScript& BuildLevelInstance(const LevelTemplate& level, SceneObject& root);

// A new level instance as a root object of `scene`, awake, so its components have been created.
SceneObject& BuildLevelInstance(const LevelTemplate& level, Scene& scene);

// The same as a template to Copy; the level data is copied into it.
ObjectTemplate LevelInstanceTemplate(const LevelTemplate& level);

}  // namespace kindling
