/*
 * Makes a small ring of footprint marks once and reuses them, so walking creates no new objects.
 * The walk clip's named events arrive in OnAnimationEvent, which picks the foot; Place then moves
 * the next mark there and advances the shared index.
 */
#include "production/foot_steps.hpp"

#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"

namespace kindling {
namespace {
constexpr const char* kFootStepParent = "FootStepParent";
}

void FootSteps::OnCreated() {
  // Without a template no marks are made, and Place returns early on the empty list.
  if (!footObject) return;
  SceneObject* parent = Object().GetScene().Find(kFootStepParent, true);
  listOfFootEffects.reserve(kMarks);
  for (int i = 0; i < kMarks; ++i) {
    SceneObject& mark = Copy(footObject, Object().GetScene(), Object().transform.Position());
    if (parent) mark.SetParent(parent, true);
    mark.SwitchOff();
    listOfFootEffects.push_back(&mark);
  }
}

void FootSteps::OnFirstFrame() {
  const FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  if (!field || !field->isMaskCamera) return;
  for (SceneObject* mark : listOfFootEffects) mark->layer = kMaskLayer;
}

void FootSteps::OnAnimationEvent(std::string_view name) {
  if (name == "PlaceFoot1") {
    PlaceFoot1();
  } else if (name == "PlaceFoot2") {
    PlaceFoot2();
  }
}

void FootSteps::PlaceFoot1() { Place(Foot1); }
void FootSteps::PlaceFoot2() { Place(Foot2); }

void FootSteps::Place(const SceneObject* foot) {
  if (!foot || listOfFootEffects.empty()) return;
  // The index is public, so it is brought into range before use: 5 with four marks becomes 1.
  index %= static_cast<int>(listOfFootEffects.size());
  SceneObject* mark = listOfFootEffects[static_cast<std::size_t>(index)];
  mark->transform.SetPosition(foot->transform.Position());
  // The foot gives only the position; the heading comes from the character.
  mark->transform.SetRotation(Object().transform.LocalRotation());
  mark->SwitchOn();
  index = (index + 1) % static_cast<int>(listOfFootEffects.size());
}

}  // namespace kindling
