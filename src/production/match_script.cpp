/*
 * Carries one stick through its flight to a slot. SetTarget claims the slot from the active figure
 * and must come before Fire, which does nothing without a target. Fire shows the stick,
 * CustomUpdate moves it a step per call and Land settles it. In flight, target is the point being
 * chased, which may be an aim point, while _prevTarget keeps the slot that Land fills.
 */
#include "production/match_script.hpp"

#include "core/game_manager.hpp"
#include "core/sound_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/aim_point_source.hpp"
#include "production/curve_target.hpp"
#include "production/employee_manager.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"

namespace kindling {
namespace {

FieldCropsScript* ActiveFigure() {
  FieldManager* field = FieldManager::Instance;
  return field && field->fieldsScript ? field->fieldsScript->fieldCropsScript : nullptr;
}

}  // namespace

void MatchScript::OnSpawn() {
  Object().SwitchOff();
  const auto& children = Object().Children();
  // Null when there is no child or it has no renderer; Fire then leaves the mesh alone.
  _meshFilter = children.empty() ? nullptr : children.front()->GetComponent<MeshRenderer>();
}

void MatchScript::SetTarget() {
  target = nullptr;
  if (FieldCropsScript* figure = ActiveFigure()) target = figure->GetTargetStone();
}

void MatchScript::Fire(const SceneObject& holdPos, const MeshRenderer* mesh) {
  if (!target) return;
  GetTransform().SetPosition(holdPos.transform.Position());
  if (_meshFilter && mesh) {
    _meshFilter->mesh = mesh->mesh;
    _meshFilter->meshName = mesh->meshName;
  }
  Object().SwitchOn();
  _prevTarget = target;
  // Without aim points the stick simply flies straight at its slot.
  AimPointSource* source = AimPointSource::Current;
  CurveTarget* aim = source ? source->GetCurve() : nullptr;
  if (!aim) return;
  aim->OnPool(speed, _prevTarget);
  target = &aim->Object();
}

void MatchScript::CustomUpdate() {
  if (!target) return;
  Transform& self = GetTransform();
  const Vec3 goal = target->transform.Position();
  const Vec3 to = goal - self.Position();
  const float step = speed * App::Current().clock.DeltaTime();
  const float distance = to.Length();
  // The last step snaps to the goal instead of overshooting: with a step of 0.5, a distance of 2
  // moves a quarter of the way and a distance of 0.3 ends on the goal. A zero distance also takes
  // the first branch, so nothing is divided by zero.
  self.SetPosition(distance <= step ? goal : self.Position() + to * (step / distance));
  if (Distance(self.Position(), goal) < kLandDistance) Land();
  self.LookAt(goal);
}

void MatchScript::Land() {
  if (SoundManager* sound = SoundManager::instance) sound->PlayRockPlacement();
  GameManager* game = GameManager::Instance;
  if (game && target) game->ActivateParticle(*target);
  // Laid and paid together, so no save can hold one without the other.
  if (FieldCropsScript* figure = ActiveFigure(); figure && _prevTarget) figure->StickLaid();
  if (game) game->UpdateMoney();
  if (SceneObject* slot = _prevTarget) {
    slot->SwitchOn();
    Transform& t = slot->transform;
    // Read before kLandScale overwrites it, so the bounce ends at the slot's own size.
    const Vec3 laidScale = t.LocalScale();
    t.SetLocalScale(Vec3::One() * kLandScale);
    App::Current().tweens.ScaleTo(t, laidScale, kLandScaleSeconds).SetEase(Ease::OutBounce);
  }
  // Runs after StickLaid and after the slot is switched on, so the check finds this stick counted
  // and in place.
  if (FieldCropsScript* figure = ActiveFigure()) figure->CheckLevelCompleted(false);
  if (EmployeeManager* roster = EmployeeManager::Instance; roster && _prevTarget) roster->ShowTextEffect(*_prevTarget);
  Object().SwitchOff();
  GetTransform().SetPosition(startPosition);
}

}  // namespace kindling
