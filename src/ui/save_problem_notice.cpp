/*
 * Compares the store's health with the state last shown on each frame, and switches the notice
 * only when the two differ, so steady frames change nothing.
 */
#include "ui/save_problem_notice.hpp"

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void SaveProblemNotice::OnFrame() {
  const StoreHealth& health = App::Current().Store().Health();
  const bool problem = !health.canSave || health.lastSaveFailed;
  if (problem == _shown) return;
  _shown = problem;
  if (notice) notice->SetOn(problem);
}

void SaveProblemNotice::Describe(nlohmann::json& out) const {
  out["shown"] = _shown;
  out["text"] = kText;
}

}  // namespace kindling
