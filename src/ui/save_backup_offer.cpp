#include "ui/save_backup_offer.hpp"

#include <nlohmann/json.hpp>

#include "core/save_backup.hpp"
#include "core/save_code_replacement.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/save_code_panel.hpp"

namespace kindling {

void SaveBackupOffer::OnFirstFrame() {
  SettingsStore& store = App::Current().Store();
  if (!store.Health().damagedOnOpen || SaveBackups::IsDamageAnswered(store)) return;
  const std::optional<std::size_t> newest = SaveBackups::NewestGood(store);
  if (!newest) {
    // Nothing to offer: the game goes on with what the store could read.
    SaveBackups::DamageAnswered(store);
    return;
  }
  const SaveBackups::Listed backup = SaveBackups::List(store)[*newest];
  if (whenText) whenText->text = backup.when + ", LVL. " + std::to_string(backup.level) + "?";
  _offered = true;
  if (GamePlayGui::instance) GamePlayGui::instance->OfferPanel(panel, PanelTurn::BackupOffer);
}

void SaveBackupOffer::Restore() {
  SettingsStore& store = App::Current().Store();
  // Looked up again because no index is kept from the first frame; with no good backup left, the
  // panel just closes.
  const std::optional<std::size_t> newest = SaveBackups::NewestGood(store);
  if (!newest) return Close();
  const SaveBackups::Listed backup = SaveBackups::List(store)[*newest];
  std::string problem;
  if (!ProgressReplacement::Replace(backup.read.progress, problem)) {
    // Said where the question was; closing the panel plays on.
    Log::Error("Restoring the backup failed: " + problem);
    if (whenText) whenText->text = problem;
    return;
  }
  // Marked only once the replacement succeeded, so after a failure the question stays open until
  // the panel is closed.
  SaveBackups::DamageAnswered(store);
  SaveCodePanel::TellAfterReload("Backup of " + backup.when + " restored.");
}

void SaveBackupOffer::Decline() {
  // Playing on is the player's choice: the game it keeps may be backed up though it holds less.
  SaveBackups::MarkChosen(App::Current().Store());
  Close();
}

void SaveBackupOffer::Close() {
  SaveBackups::DamageAnswered(App::Current().Store());
  _offered = false;
  if (GamePlayGui::instance) GamePlayGui::instance->ClosePanel(panel);
}

void SaveBackupOffer::Describe(nlohmann::json& out) const {
  out["offered"] = _offered;
  out["open"] = panel && panel->IsOn();
  out["when"] = whenText ? whenText->text : std::string();
}

}  // namespace kindling
