#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;
class Text;

// The question when this device and the cloud both changed since they last met: both saves'
// level, money and time, and the player keeps one. It comes through the screen's panels in its
// turn; closed unanswered, nothing is written and it is asked again in the next scene.
class CloudConflictPanel : public Component {
 public:
  SceneObject* panel = nullptr;
  Text* localText = nullptr;
  Text* localWhen = nullptr;
  Text* cloudText = nullptr;
  Text* cloudWhen = nullptr;

  void OnFrame() override;
  void KeepLocal();
  void KeepCloud();
  void Later();

  const char* DescribedName() const override { return "CloudConflictPanel"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void Answer(bool keepLocal);
  bool _offered = false;
};

}  // namespace kindling
