#pragma once
#include <string>

#include "platform/scene/component.hpp"

namespace kindling {

class Text;

// Types its text one character every 0.04 s after waitToStart seconds. The tutorial may change
// firstString before the typing starts.
class UiTextTypeWriter : public Component {
 public:
  static constexpr float kCharacterSeconds = 0.04f;

  Text* text = nullptr;  // the label it types into; its own object's when left unset
  std::string firstString = "Tap Tap! to boost well.";
  float waitToStart = 0.0f;
  std::string secondText;

  void OnCreated() override;
  void OnSwitchedOn() override;

 private:
  Sequence TypeText();

  bool _typing = false;
};

}  // namespace kindling
