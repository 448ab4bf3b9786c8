#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class Text;

// The settings line on whether the browser keeps the save safe, and the asking: once the
// player finished a first picture (a save worth keeping), the browser is asked to keep the
// saves. Where it does not, the line points to the export. Without a browser it shows nothing.
class SaveSafety : public Component {
 public:
  static constexpr const char* kKeptText = "Your save is kept safe on this device";
  static constexpr const char* kAtRiskText = "The browser may clear this save: keep a copy with SAVES, EXPORT";

  Text* note = nullptr;

  void OnFirstFrame() override;
  void OnFrame() override;

  const char* DescribedName() const override { return "SaveSafety"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void Show(bool kept);

  double _nextCheck = 0;
  bool _asked = false;
  int _shownKept = -1;
};

}  // namespace kindling
