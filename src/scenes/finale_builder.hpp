#pragma once
#include <vector>

#include "platform/scene/object_template.hpp"
#include "scenes/levels/level_template.hpp"

namespace kindling {

class FieldsScript;
class GamePlayGui;
class Scene;
class SceneObject;

// A level's fire: the lit sequence of its kind, wired to the burnable twin of its figure
// (`burnPieces`, in laying order, each tagged with its colour). Nail and jigsaw levels get none.
void BuildLevelFinale(const LevelTemplate& level, SceneObject& root, SceneObject& burnable,
                      const std::vector<SceneObject*>& burnPieces, FieldsScript& field);

// The scene's side of the fire: the character spawner and the sparks and skip button of the
// screen's fire-confirmation panel.
void BuildFinale(Scene& scene, GamePlayGui& gui);

// The burnable stick of one colour tag (the index of the tag).
ObjectTemplate MakeBurnableStickTemplate(int colorTag);
ObjectTemplate MakeBurningCharacterTemplate();

}  // namespace kindling
