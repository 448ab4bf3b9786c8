#include "production/figure_ghosts.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/scene/scene_object.hpp"

namespace kindling {

void FigureGhosts::OnLateFrame() {
  const std::size_t count = std::min(slots.size(), ghosts.size());
  for (std::size_t i = 0; i < count; ++i) {
    const bool empty = !slots[i]->IsOn();
    if (ghosts[i]->IsOn() != empty) ghosts[i]->SetOn(empty);
  }
}

int FigureGhosts::Shown() const {
  return static_cast<int>(std::count_if(ghosts.begin(), ghosts.end(), [](const SceneObject* g) { return g->IsOn(); }));
}

void FigureGhosts::Describe(nlohmann::json& out) const {
  out["shown"] = Shown();
  out["slots"] = slots.size();
}

}  // namespace kindling
