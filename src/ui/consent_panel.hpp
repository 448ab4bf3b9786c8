#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"
#include "ui/settings_switch.hpp"

namespace kindling {

class Button;
class Image;
class Text;

// The first start's question on personalised advertising. Agreeing and declining are both
// answers that start the game; the privacy button opens the policy page.
class ConsentPanel : public Component {
 public:
  Button* agreeButton = nullptr;
  Button* declineButton = nullptr;
  Button* privacyButton = nullptr;
  std::string privacyPolicyUrl;

  void OnCreated() override;

  void Agree();
  void Decline();
  void OpenPrivacyPolicy() const;

  const char* DescribedName() const override { return "ConsentPanel"; }
  void Describe(nlohmann::json& out) const override;

 private:
  bool _wired = false;
};

// The settings panel's switch for personalised advertising: shows the stored answer and
// changes it, telling the ad service at once.
class ConsentSetting : public SettingsSwitch {
 public:
  const char* DescribedName() const override { return "ConsentSetting"; }
  void Describe(nlohmann::json& out) const override;

 protected:
  bool IsOn() const override;
  void Flip() override;
};

}  // namespace kindling
