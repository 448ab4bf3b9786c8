/*
 * Forwards the dump to the settings through LoadedInstance, because Instance would create and load
 * them as a side effect.
 */
#include "core/preferences_state.hpp"

#include <nlohmann/json.hpp>

#include "core/preferences.hpp"

namespace kindling {

void PreferencesState::Describe(nlohmann::json& out) const {
  if (const Preferences* preferences = Preferences::LoadedInstance()) {
    preferences->Describe(out);
  } else {
    out = nullptr;
  }
}

}  // namespace kindling
