#include "core/advertising_manager.hpp"
#include "core/preferences.hpp"

namespace kindling {

// Apart from the rest of the manager: the analytics read it too, and need nothing else of it.
AdsManager::Consent AdsManager::StoredConsent() {
  const Preferences& p = Preferences::Instance();
  if (p.gdpr_accepted == 1) return Consent::Agreed;
  if (p.gdpr_declined == 1) return Consent::Declined;
  return Consent::NotAsked;
}

}  // namespace kindling
