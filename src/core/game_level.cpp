/*
 * Turns a template index into a built level by fetching the template and handing it to the
 * builder; a step that fails ends in null.
 */
#include "core/game_level.hpp"

#include <string>

#include "platform/app/app.hpp"
#include "platform/log/log.hpp"

namespace kindling {

SceneObject* GameLevel::GetLevel(int index, Scene& scene) const {
  if (index < 0 || index >= templateCount || !templateAt) return nullptr;
  const LevelTemplate* level = templateAt(index);
  if (!level) {
    Log::Warning("No level template at index " + std::to_string(index));
    return nullptr;
  }
  if (!buildInstance) {
    Log::Error("Level templates have no instance builder");
    return nullptr;
  }
  return &buildInstance(*level, scene);
}

SceneObject* GameLevel::GetLevel(int index) const {
  Scene* active = App::Current().scenes.Active();
  // Without an active scene the template source is not asked.
  return active ? GetLevel(index, *active) : nullptr;
}

}  // namespace kindling
