/*
 * Brings pooled workers into play one at a time and hands each what the active field holds for it:
 * line and exit paths, gathering destination, the figure's centre and a share of the circle.
 * Initialize adds this spawner's capacity to the roster before asking for the saved crew.
 * SpawnEmployee spreads a batch over time, and GetEmployee readies a single worker and ends by
 * putting it into the line.
 */
#include "production/employee_group_script.hpp"

#include <algorithm>

#include "core/game_manager.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/employee_manager.hpp"
#include "production/employee_script.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/field_path_script.hpp"
#include "production/field_unit_script.hpp"
#include "production/fields_script.hpp"

namespace kindling {

void EmployeeGroupScript::Initialize() {
  EmployeeManager* roster = EmployeeManager::Instance;
  if (!roster) return;
  roster->AddMoreEmployee(maxEmployees);
  roster->SpawnEmployeeForSpecificGroup();
}

void EmployeeGroupScript::SpawnEmployee(int spawnEmployeeCount, int /*index*/) {
  StartSequence(SpawnSequence(spawnEmployeeCount));
}

// The wait also comes before the first worker, so at the default 0.2 s a batch of three appears
// after about 0.2, 0.4 and 0.6 s.
Sequence EmployeeGroupScript::SpawnSequence(int count) {
  co_await WaitFor(_waitForSeconds);
  for (int i = 0; i < count; ++i) {
    GetEmployee();
    co_await WaitFor(_waitForSeconds);
  }
}

void EmployeeGroupScript::GetEmployee() {
  EmployeeManager* roster = EmployeeManager::Instance;
  EmployeeScript* worker = roster ? roster->GetEmployee() : nullptr;
  if (!worker) return;
  SceneObject& body = worker->Object();
  FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  if (field && field->isMaskCamera && !body.Children().empty()) body.Children().front()->layer = kMaskLayer;
  GameManager* gm = GameManager::Instance;
  if (gm) gm->ActivateParticlePlayer(body);

  FieldPathScript* paths = field ? field->fieldPathScript : nullptr;
  FieldCropsScript* figure = field ? field->fieldCropsScript : nullptr;
  if (paths) {
    worker->exitPoint.assign(paths->exitBasePoint.begin(), paths->exitBasePoint.end());
    worker->pathTowardsMatchStick.assign(paths->pathTowardsMatchStick.begin(), paths->pathTowardsMatchStick.end());
    worker->finalDestination = paths->endTarget;
  }
  if (figure) worker->SetCenterPosition(figure->centerPoint);

  // Once the hire button has set the flag, every later worker appears at the field's marker.
  SceneObject* at = gm && gm->isHiring && field && field->newWorkerSpawnPosition ? field->newWorkerSpawnPosition : spawnPoint;
  if (at) body.transform.SetPosition(at->transform.Position());

  if (figure && !figure->finalDestinationPoints.empty()) {
    const auto& points = figure->finalDestinationPoints;
    // A share is the first index + 1 points: index 3 gets points 0 to 3 and walks them in order to
    // rest at the last. A shorter list is handed over whole.
    if (index < kCircleShares) {
      const std::size_t share = std::min(points.size(), static_cast<std::size_t>(index) + 1);
      worker->finalPoints.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(share));
      worker->isMoveInCircle = true;
      ++index;
    } else {
      // isMoveInCircle is not set here, so the worker switches itself off on reaching this point.
      worker->finalPoints.assign(1, points.back());
    }
  }

  body.SwitchOn();
  if (field && field->fieldUnitScript) field->fieldUnitScript->AddToQueue(*worker, true);
}

}  // namespace kindling
