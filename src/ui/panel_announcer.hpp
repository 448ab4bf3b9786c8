#pragma once
#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class ModalPanels;
class SceneObject;

// What a screen reader announces as it comes: each panel that comes up on the gameplay screen
// (a finished picture, a reward on offer, a question), spoken once as its texts, not its
// buttons (those are in the page's button list). The page reads the lines numbered after the
// last it spoke. Lives beside ModalPanels.
class PanelAnnouncer : public Component {
 public:
  static constexpr std::size_t kKept = 8;

  void OnCreated() override;
  void OnLateFrame() override;
  const char* DescribedName() const override { return "PanelAnnouncer"; }
  // {"count": lines so far, "recent": [{"number", "text"}], oldest first}
  void Describe(nlohmann::json& out) const override;

 private:
  struct Line {
    std::uint64_t number = 0;
    std::string text;
  };
  ModalPanels* _panels = nullptr;
  const SceneObject* _spokenTop = nullptr;
  std::uint64_t _count = 0;
  std::array<Line, kKept> _recent;
};

}  // namespace kindling
