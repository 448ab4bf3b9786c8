/*
 * Links the saves panel to the text transfer, the save code and the stored backups. Export writes
 * the current progress to the store and encodes it from there. Both imports go through Ask, which
 * raises _waiting; OnFrame then polls the transfer until text arrives and hands it to Import.
 * Import and Restore each replace the progress and, on success, leave a message in the static
 * _afterReload, because this component does not outlive the scene. The next scene's OnFirstFrame
 * picks it up and opens the panel.
 */
#include "ui/save_code_panel.hpp"

#include <nlohmann/json.hpp>

#include "core/progress_save.hpp"
#include "core/save_backup.hpp"
#include "core/save_code.hpp"
#include "core/save_code_replacement.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {

std::string LevelText(int level) { return "LVL. " + std::to_string(level); }

}  // namespace

void SaveCodePanel::OnCreated() {
  if (fileButton) fileButton->Object().SetOn(App::Current().Transfer().CanOpenFiles());
}

void SaveCodePanel::OnFirstFrame() {
  if (_afterReload.empty()) return;
  // Taking the message empties the static, so it is shown once and later scenes start with the
  // panel closed.
  const std::string message = std::exchange(_afterReload, std::string());
  // Open comes first because it clears the message lines with Say("").
  Open();
  Say(message);
}

void SaveCodePanel::OnFrame() {
  if (!_waiting) {
    SleepFrames();
    return;
  }
  std::optional<std::string> text = App::Current().Transfer().Take();
  if (!text) return;
  // Lowered before Import, so one answer is imported once and the next frame goes back to sleep.
  _waiting = false;
  Import(*text);
}

void SaveCodePanel::Open() {
  ShowBackups();
  Say("");
  if (GamePlayGui::instance) GamePlayGui::instance->PushObject(panel);
}

void SaveCodePanel::Export() {
  App& app = App::Current();
  // The code holds this moment, not the last timed save.
  ProgressSave::SaveProgress();
  const std::string code = SaveCode::Encode(SaveCode::ProgressOf(app.Store()));
  TextTransfer& transfer = app.Transfer();
  // 33 characters and the ellipsis fill one line of 34. With the words in front the message is too
  // long for one line, so Say breaks it.
  const std::string preview = code.substr(0, kLineChars - 1) + "\u2026";
  if (!transfer.Give(code, kFileName)) {
    Say("The code could not be copied: " + preview);
  } else {
    Say(std::string(transfer.CanOpenFiles() ? "Code copied and downloaded: " : "Code copied: ") + preview);
  }
}

void SaveCodePanel::ImportFromClipboard() { Ask(false); }

void SaveCodePanel::ImportFromFile() { Ask(true); }

void SaveCodePanel::Ask(bool file) {
  TextTransfer& transfer = App::Current().Transfer();
  transfer.Take();  // an old answer nobody waited for
  // OnFrame goes back to sleep whenever it finds this false, so it is set before frames are woken.
  _waiting = true;
  WakeFrames();
  Say(file ? "Choose the file with your save code." : "Reading the code from the clipboard\u2026");
  if (file) {
    transfer.AskFile();
  } else {
    transfer.AskPaste();
  }
}

void SaveCodePanel::Import(std::string_view code) {
  const SaveCode::Read read = SaveCode::Decode(code);
  if (!read.Good()) {
    Say(read.problem);
    return;
  }
  int level = 0;
  for (const auto& [key, value] : read.progress) {
    if (key == "CurrentLevel") level = std::get<int>(value);
  }
  std::string problem;
  if (!ProgressReplacement::Replace(read.progress, problem)) {
    Say(problem);
    return;
  }
  // Reached only when the replacement succeeded, so a refused code leaves no message for a later
  // scene.
  TellAfterReload("Progress imported (" + LevelText(level) + "). Your old one is backup 1.");
}

void SaveCodePanel::Restore(std::size_t number) {
  const std::vector<SaveBackups::Listed> listed = SaveBackups::List(App::Current().Store());
  // The number counts from 0 in a freshly read list, in the same order as the rows of ShowBackups.
  // A number past the end does nothing.
  if (number >= listed.size()) return;
  const SaveBackups::Listed& backup = listed[number];
  if (!backup.read.Good()) {
    Say(backup.read.problem);
    return;
  }
  std::string problem;
  if (!ProgressReplacement::Replace(backup.read.progress, problem)) {
    Say(problem);
    return;
  }
  TellAfterReload("Backup of " + backup.when + " restored. The progress before is backup 1.");
}

void SaveCodePanel::ShowBackups() {
  const std::vector<SaveBackups::Listed> listed = SaveBackups::List(App::Current().Store());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    if (!row.row) continue;
    row.row->SetOn(i < listed.size());
    if (i >= listed.size()) continue;
    const SaveBackups::Listed& backup = listed[i];
    if (row.when) row.when->text = backup.when;
    if (row.what) {
      row.what->text = backup.read.Good() ? LevelText(backup.level) + " \u2022 " + backup.money.ToString() + " coins" : "damaged";
    }
    if (row.restore) row.restore->interactable = backup.read.Good();
  }
  if (noBackupsText) noBackupsText->Object().SetOn(listed.empty());
}

void SaveCodePanel::Say(std::string_view message) {
  _message = std::string(message);
  std::string_view first = message;
  std::string_view second;
  // Sizes are in bytes, so the ellipsis counts as three. "Reading the code from the clipboard…" is
  // 38 bytes with its middle at 19; the space at 21 is nearer than the one at 16, giving "Reading
  // the code from" and "the clipboard…".
  if (message.size() > kLineChars) {
    // The space nearest the middle, so both lines fit.
    std::size_t cut = std::string_view::npos;
    for (std::size_t i = 0; i < message.size(); ++i) {
      // The positions are unsigned, so the smaller is taken from the larger to keep the difference
      // from wrapping.
      const auto distance = [&](std::size_t at) { return at > message.size() / 2 ? at - message.size() / 2 : message.size() / 2 - at; };
      if (message[i] == ' ' && (cut == std::string_view::npos || distance(i) < distance(cut))) cut = i;
    }
    // Without a space the whole text stays on the first line.
    if (cut != std::string_view::npos) {
      first = message.substr(0, cut);
      second = message.substr(cut + 1);
    }
  }
  if (messageLines[0]) messageLines[0]->text = std::string(first);
  if (messageLines[1]) messageLines[1]->text = std::string(second);
}

void SaveCodePanel::Describe(nlohmann::json& out) const {
  out["open"] = panel && panel->IsOn();
  out["message"] = _message;
  out["waiting"] = _waiting;
  out["fileButton"] = fileButton && fileButton->Object().IsOn();
  nlohmann::json backups = nlohmann::json::array();
  for (const SaveBackups::Listed& backup : SaveBackups::List(App::Current().Store())) {
    backups.push_back({{"when", backup.when},
                       {"good", backup.read.Good()},
                       {"problem", backup.read.problem},
                       {"level", backup.level},
                       {"money", backup.money.ToString()}});
  }
  out["backups"] = std::move(backups);
}

}  // namespace kindling
