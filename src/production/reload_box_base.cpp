/*
 * Supplies what the box kinds share: finding the active figure, giving the sticks the look of its
 * next free slots, and reporting state as JSON. Here currentIndex is only read and no stick is
 * switched on; that is left to the derived boxes, which call CopyNextFreeSlots first.
 */
#include "production/reload_box_base.hpp"

#include <nlohmann/json.hpp>

#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"

namespace kindling {

void ReloadBoxBase::ShowMe(bool flag) { Object().SetOn(flag); }

FieldCropsScript* ReloadBoxBase::Figure() {
  FieldManager* field = FieldManager::Instance;
  return field && field->fieldsScript ? field->fieldsScript->fieldCropsScript : nullptr;
}

int ReloadBoxBase::CopyNextFreeSlots(bool copyScale) {
  FieldCropsScript* figure = Figure();
  if (!figure) return 0;
  // With 10 slots, readyMatchIndex 7 and 5 sticks, free is 3, so sticks 0 to 2 take slots 7 to 9
  // and the other two keep their old look.
  const int free = figure->SlotCount() - figure->readyMatchIndex;
  const int count = std::min(StickCount(), std::max(0, free));
  for (int i = 0; i < count; ++i) {
    SceneObject& stick = *totalSticks[static_cast<std::size_t>(i)];
    const SceneObject& slot = *figure->singleCrops[static_cast<std::size_t>(figure->readyMatchIndex + i)];
    MeshRenderer* to = stick.GetComponent<MeshRenderer>();
    const MeshRenderer* from = slot.GetComponent<MeshRenderer>();
    if (to && from) {
      to->mesh = from->mesh;
      to->meshName = from->meshName;
    }
    if (copyScale) stick.transform.SetLocalScale(slot.transform.LocalScale());
  }
  return count;
}

void ReloadBoxBase::Describe(nlohmann::json& out) const {
  out["currentIndex"] = currentIndex;
  out["sticks"] = StickCount();
}

}  // namespace kindling
