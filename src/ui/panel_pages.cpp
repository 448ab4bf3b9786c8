/*
 * Switches one page on and the others off and remembers its index; a negative index, or an empty
 * list, leaves everything as it was.
 */
#include "ui/panel_pages.hpp"

#include <nlohmann/json.hpp>

#include "platform/scene/scene_object.hpp"

namespace kindling {

void PanelPages::Show(int index) {
  if (index < 0 || index >= static_cast<int>(pages.size())) return;
  _shown = index;
  for (std::size_t i = 0; i < pages.size(); ++i) pages[i]->SetOn(static_cast<int>(i) == index);
}

void PanelPages::Describe(nlohmann::json& out) const {
  out["page"] = _shown;
  out["pages"] = pages.size();
}

}  // namespace kindling
