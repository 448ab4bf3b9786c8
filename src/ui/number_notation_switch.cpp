#include "ui/number_notation_switch.hpp"

#include <nlohmann/json.hpp>

#include "core/event_manager_script.hpp"
#include "core/money.hpp"
#include "core/stored_range.hpp"
#include "platform/app/app.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {

// Long enough to tell the three apart: 12.3M, 1.23e7, 12.3e6.
const Money kSample(12345678.0);

}  // namespace

MoneyNotation NumberNotationSwitch::StoredNotation() {
  const int stored = App::Current().Store().GetInt(kNotationKey, 0);
  return static_cast<MoneyNotation>(StoredInRange(kNotationKey, stored, 0, kMoneyNotationCount - 1, 0));
}

void NumberNotationSwitch::OnCreated() {
  SetShownMoneyNotation(StoredNotation());
  const Handle<NumberNotationSwitch> self(this);
  if (button) {
    button->AddListener([self] {
      if (NumberNotationSwitch* choice = self.Get()) choice->Next();
    });
  }
  Show();
}

void NumberNotationSwitch::Next() {
  const auto next = static_cast<MoneyNotation>((static_cast<int>(ShownMoneyNotation()) + 1) % kMoneyNotationCount);
  SetShownMoneyNotation(next);
  // Written through at once, like the other switches: a killed app keeps the player's choice.
  SettingsStore& store = App::Current().Store();
  store.SetInt(kNotationKey, static_cast<int>(next));
  store.Save();
  Show();
  // The money and the prices follow the money event; the gains are written with the tabs.
  EventManagerScript::MoneyUpdateCalled();
  if (GamePlayGui* screen = GamePlayGui::instance) screen->UpdateTabUi();
}

void NumberNotationSwitch::Show() {
  if (caption) caption->text = kSample.ToString();
}

void NumberNotationSwitch::Describe(nlohmann::json& out) const {
  out["notation"] = MoneyNotationName(ShownMoneyNotation());
  out["stored"] = App::Current().Store().GetInt(kNotationKey, 0);
  out["caption"] = caption ? nlohmann::json(caption->text) : nlohmann::json(nullptr);
}

}  // namespace kindling
