/*
 * Makes a set of switched-off copies once, then plays them in rotation. Setting `istrue` asks for
 * one burst, which the next OnFrame clears and plays.
 */
#include "effects/particle_spawn.hpp"

#include <nlohmann/json.hpp>

#include "core/preferences.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"

namespace kindling {

void ParticleSpawn::Initialize() {
  if (Preferences::Instance().new_ui_effects != 1) return;
  FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  spawnPosition = field ? field->newWorkerSpawnPosition : nullptr;
  if (!spawnPosition || !particleObject) return;
  const Vec3 at = spawnPosition->transform.Position() + Vec3{kOffsetX, kOffsetY, 0};
  // `index` is a member and keeps its value, so a second call makes no further copies.
  for (; index < size; ++index) {
    SceneObject& copy = Copy(particleObject, Object());
    copy.transform.SetPosition(at);
    copy.SwitchOff();
  }
}

void ParticleSpawn::OnFrame() {
  if (!istrue) return;
  istrue = false;
  PlayCurrentParticle();
}

void ParticleSpawn::PlayCurrentParticle() {
  const auto& copies = Object().Children();
  if (copies.empty()) return;
  // The rotation runs over the object's children, whose number may have changed since `index2` was
  // set.
  if (index2 < 0 || static_cast<std::size_t>(index2) >= copies.size()) index2 = 0;
  SceneObject* copy = copies[static_cast<std::size_t>(index2)];
  copy->SwitchOn();
  // Switched off again 1.5 s later.
  StartSequence([](SceneObject* shown) -> Sequence {
    co_await WaitFor(kShownSeconds);
    shown->SwitchOff();
  }(copy));
  index2 = (index2 + 1) % static_cast<int>(copies.size());
}

void ParticleSpawn::Describe(nlohmann::json& out) const {
  out["index"] = index;
  out["index2"] = index2;
}

}  // namespace kindling
