/*
 * Each press moves the stored language setting one step through Strings::kLanguages, and the
 * caption is then read back from the store through Upcoming(), so it can name a language the texts
 * do not use yet.
 */
#include "ui/language_switch.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/text/strings.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {
namespace {

// The language the next start shows: the stored choice, else the one shown now.
std::string_view Upcoming() {
  const std::string stored = App::Current().Store().GetString(Strings::kLanguageKey, "");
  for (std::string_view ours : Strings::kLanguages) {
    // Returns the list's own entry, since a view of the local string would dangle; a stored value
    // not in the list falls through to the shown language.
    if (stored == ours) return ours;
  }
  return Strings::Current().Language();
}

}  // namespace

void LanguageSwitch::OnCreated() {
  if (_wired || !button) return;
  _wired = true;
  button->AddListener([this] { Next(); });
}

void LanguageSwitch::Next() {
  const std::string_view current = Upcoming();
  const auto* at = std::find(std::begin(Strings::kLanguages), std::end(Strings::kLanguages), current);
  // A language not in the list counts as index 0; the modulo wraps, so with three entries index 2
  // leads to 0.
  const std::size_t index = at == std::end(Strings::kLanguages) ? 0 : static_cast<std::size_t>(at - std::begin(Strings::kLanguages));
  const std::string_view next = Strings::kLanguages[(index + 1) % std::size(Strings::kLanguages)];
  App& app = App::Current();
  app.Store().SetString(Strings::kLanguageKey, std::string(next));
  app.Store().Save();
  Show();
}

void LanguageSwitch::Show() {
  if (caption) caption->text = Strings::Current().Get("language." + std::string(Upcoming()));
}

void LanguageSwitch::Describe(nlohmann::json& out) const {
  out["shown"] = Strings::Current().Language();
  out["chosen"] = App::Current().Store().GetString(Strings::kLanguageKey, "");
}

}  // namespace kindling
