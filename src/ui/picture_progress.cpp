#include "ui/picture_progress.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/figure_ghosts.hpp"
#include "production/fields_script.hpp"

namespace kindling {

void PictureProgress::OnLateFrame() {
  const FieldManager* fields = FieldManager::Instance;
  const FieldsScript* field = fields ? fields->fieldsScript : nullptr;
  const FieldCropsScript* figure = field ? field->fieldCropsScript : nullptr;
  if (!figure) return;
  if (&field->pictureName != _name) {
    _name = &field->pictureName;
    if (nameText) nameText->text = field->pictureName;
    SceneObject* outlines = figure->mainObject ? figure->mainObject->FindChild("Ghosts") : nullptr;
    _laidCount = outlines ? outlines->GetComponent<FigureGhosts>() : nullptr;
  }
  // Only switched-on slots are laid; handed-out ones may still be carried. A complete figure
  // shows every piece (its burnable copy), though the sticks still carried when the last one
  // was handed out are never laid.
  const int laid = figure->isCompleted ? figure->SlotCount() : _laidCount ? _laidCount->Laid() : 0;
  if (laid == _laid && figure->SlotCount() == _slots) return;
  _laid = laid;
  _slots = figure->SlotCount();
  if (countText) countText->text = std::to_string(_laid) + " / " + std::to_string(_slots);
}

void PictureProgress::Describe(nlohmann::json& out) const {
  out["name"] = _name ? *_name : std::string();
  out["laid"] = std::max(_laid, 0);
  out["slots"] = std::max(_slots, 0);
}

}  // namespace kindling
