#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// A panel with more rows than its card holds, shown a page at a time: one page on, the others
// off. Buttons on the pages turn them; the panel's close button goes back to the first, so the
// panel always opens on it.
class PanelPages : public Component {
 public:
  std::vector<SceneObject*> pages;

  // Shows page `index` alone; an index past the pages changes nothing.
  void Show(int index);
  int Shown() const { return _shown; }

  const char* DescribedName() const override { return "PanelPages"; }
  void Describe(nlohmann::json& out) const override;

 private:
  int _shown = 0;
};

}  // namespace kindling
