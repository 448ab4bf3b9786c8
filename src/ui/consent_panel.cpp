/*
 * Turns presses on the consent question and on its settings switch into calls to the ads manager.
 * In the panel the answer is reported first, then felt as a light buzz, and then the panel's
 * object is switched off. The switch keeps no copy of the answer: it reads the stored consent each
 * time and asks for the opposite.
 */
#include "ui/consent_panel.hpp"

#include <nlohmann/json.hpp>

#include "core/advertising_manager.hpp"
#include "core/vibration_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/services/address_opener.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {
namespace {

void Tap() {
  if (vibrationManager::instance) vibrationManager::instance->vibration(2.0f, HapticImpact::Light);
}

}  // namespace

void ConsentPanel::OnCreated() {
  // Keeps a repeated OnCreated from adding the listeners again, which would run each answer twice
  // for one press.
  if (_wired) return;
  _wired = true;
  if (agreeButton) agreeButton->AddListener([this] { Agree(); });
  if (declineButton) declineButton->AddListener([this] { Decline(); });
  if (privacyButton) privacyButton->AddListener([this] { OpenPrivacyPolicy(); });
}

void ConsentPanel::Agree() {
  if (AdsManager::instance) AdsManager::instance->GDPRPopupAccepted();
  Tap();
  Object().SwitchOff();
}

void ConsentPanel::Decline() {
  if (AdsManager::instance) AdsManager::instance->GDPRPopupDeclined();
  Tap();
  Object().SwitchOff();
}

void ConsentPanel::OpenPrivacyPolicy() const {
  const std::string address = ConfiguredAddress(privacyPolicyUrl);
  if (address.empty()) {
    Log::Warning("ConsentPanel: the privacy policy is neither a web address nor a shipped page here: " + privacyPolicyUrl);
  } else if (!AddressOpener::Current || !AddressOpener::Current->Open(address)) {
    Log::Info("ConsentPanel: nothing here opens " + address);
  }
}

void ConsentPanel::Describe(nlohmann::json& out) const {
  out["shown"] = Object().IsOnInScene();
  out["privacyPolicyUrl"] = privacyPolicyUrl;
  out["privacyPolicyAddress"] = ConfiguredAddress(privacyPolicyUrl);
}

// Any stored state other than Agreed counts as off, so a flip from it gives consent.
bool ConsentSetting::IsOn() const { return AdsManager::StoredConsent() == AdsManager::Consent::Agreed; }

void ConsentSetting::Flip() {
  if (AdsManager::instance) AdsManager::instance->SetConsent(!IsOn());
  Tap();
}

void ConsentSetting::Describe(nlohmann::json& out) const {
  out["personalised"] = AdsManager::StoredConsent() == AdsManager::Consent::Agreed;
  out["caption"] = caption ? caption->text : std::string();
}

}  // namespace kindling
