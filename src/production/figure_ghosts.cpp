#include "production/figure_ghosts.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/scene/scene_object.hpp"

namespace kindling {

int FigureGhosts::Shown() const {
  return static_cast<int>(std::count_if(ghosts.begin(), ghosts.end(), [](const SceneObject* g) { return g->IsOn(); }));
}

void FigureGhosts::Describe(nlohmann::json& out) const {
  out["shown"] = Shown();
  out["laid"] = _laid;
  out["slots"] = slots.size();
}

void SlotGhost::OnSwitchedOn() {
  if (ghost) ghost->SwitchOff();
  if (figure && !_counted) ++figure->_laid;
  _counted = true;
}

// Also called when the whole figure goes (the swap for the burning copies): the outline
// comes back, and the count drops, only for a slot that was itself emptied.
void SlotGhost::OnSwitchedOff() {
  if (Object().IsOn()) return;
  if (ghost) ghost->SwitchOn();
  if (figure && _counted) --figure->_laid;
  _counted = false;
}

}  // namespace kindling
