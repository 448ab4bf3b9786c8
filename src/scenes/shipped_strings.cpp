/*
 * Chooses the language afresh on each call and reloads the shared string tables only when none are
 * loaded or the language has changed. With no App, the choice is made from an empty setting and an
 * empty device list.
 */
#include "scenes/shipped_strings.hpp"

#include <string>

#include "platform/app/app.hpp"
#include "platform/text/strings.hpp"

namespace kindling {

const Strings& ShippedStrings() {
  Strings& strings = Strings::Current();
  App* app = App::CurrentOrNull();
  const std::string chosen = app ? app->Store().GetString(Strings::kLanguageKey, "") : std::string();
  const std::string_view language = Strings::Choose(chosen, app ? app->deviceLanguages : std::vector<std::string>{});
  if (!strings.Loaded() || strings.Language() != language) {
    strings.Load(std::string(KINDLING_ASSETS_DIR) + "/strings", language);
  }
  return strings;
}

}  // namespace kindling
