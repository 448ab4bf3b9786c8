#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;
class Text;

// When the store could not read back what it held at start (a damaged file set aside), the
// player is offered the newest backup that reads whole instead of the fresh game the damage
// left: once a run, on the first gameplay screen (the answer is kept with the backups, which
// wait for it before keeping any more). Restoring goes through ProgressReplacement.
class SaveBackupOffer : public Component {
 public:
  SceneObject* panel = nullptr;
  Text* whenText = nullptr;

  void OnFirstFrame() override;
  void Restore();
  void Decline();
  bool IsOffered() const { return _offered; }

  const char* DescribedName() const override { return "SaveBackupOffer"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void Close();

  bool _offered = false;
};

}  // namespace kindling
