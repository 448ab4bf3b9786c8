/*
 * Keeps one flag per name in the settings store, saved as soon as it is set; a name without an
 * entry reads as not explained.
 */
#include "ui/explained.hpp"

#include "platform/app/app.hpp"
#include "platform/store/settings_store.hpp"

namespace kindling {

bool IsExplained(const std::string& name) { return App::Current().Store().GetInt(kExplainedPrefix + name, 0) == 1; }

void MarkExplained(const std::string& name) {
  SettingsStore& store = App::Current().Store();
  store.SetInt(kExplainedPrefix + name, 1);
  store.Save();
}

}  // namespace kindling
