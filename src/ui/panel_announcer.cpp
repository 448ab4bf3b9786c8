/*
 * Polls the top of the panel stack late in the frame and, when it has changed to a panel with
 * text, files that text as a numbered line in a ring, which Describe lists.
 */
#include "ui/panel_announcer.hpp"

#include <nlohmann/json.hpp>

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/spoken_text.hpp"
#include "ui/modal_panels.hpp"

namespace kindling {

void PanelAnnouncer::OnCreated() { _panels = Object().GetComponent<ModalPanels>(); }

// Late, so a panel's texts are filled in by the frame that showed it.
void PanelAnnouncer::OnLateFrame() {
  if (!_panels) return;
  const auto& stack = _panels->Stack();
  const SceneObject* top = stack.empty() ? nullptr : stack.back();
  if (top == _spokenTop) return;
  // Recorded even when null, so a panel that comes up again after the stack was empty is announced
  // again.
  _spokenTop = top;
  if (!top) return;
  std::string text = SpokenText(*top, true);
  if (text.empty()) return;
  Line& line = _recent[_count % kKept];
  line.number = ++_count;
  line.text = std::move(text);
}

void PanelAnnouncer::Describe(nlohmann::json& out) const {
  out["count"] = _count;
  nlohmann::json recent = nlohmann::json::array();
  // With 10 lines spoken and 8 kept, first is 3, held in slot 2.
  const std::uint64_t first = _count > kKept ? _count - kKept + 1 : 1;
  for (std::uint64_t n = first; n <= _count; ++n) {
    const Line& line = _recent[(n - 1) % kKept];
    recent.push_back({{"number", line.number}, {"text", line.text}});
  }
  out["recent"] = std::move(recent);
}

}  // namespace kindling
