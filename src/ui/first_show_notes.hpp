#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;
class Text;

// A short line saying what an offer gives, the first time its button shows: one line at a time,
// for as long as the button stays or `shownSeconds`, then never again for that button.
class FirstShowNotes : public Component {
 public:
  struct Note {
    SceneObject* button = nullptr;
    std::string name;  // stored as explained under this name
    std::string text;
    bool done = false;
  };

  void OnFirstFrame() override;
  void OnLateFrame() override;

  const char* DescribedName() const override { return "FirstShowNotes"; }
  void Describe(nlohmann::json& out) const override;

  std::vector<Note> notes;
  SceneObject* line = nullptr;
  Text* lineText = nullptr;
  float shownSeconds = 8.0f;

 private:
  void Finish();

  int _showing = -1;
  float _shownFor = 0.0f;
};

}  // namespace kindling
