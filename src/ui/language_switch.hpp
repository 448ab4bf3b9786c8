#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class Button;
class Text;

// The settings panel's LANGUAGE choice. Its caption names the language the texts are in, in
// that language; each press moves on to the next language we ship and stores it at once as the
// device setting "Language". Texts already built keep their language until the next start.
class LanguageSwitch : public Component {
 public:
  Button* button = nullptr;
  Text* caption = nullptr;

  void OnCreated() override;
  void OnSwitchedOn() override { Show(); }
  void Next();

  const char* DescribedName() const override { return "LanguageSwitch"; }
  // {"shown": the texts' language, "chosen": the stored choice ("" for none)}
  void Describe(nlohmann::json& out) const override;

 private:
  void Show();
  bool _wired = false;
};

}  // namespace kindling
