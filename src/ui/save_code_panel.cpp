/*
 * Carries progress out of the game as a text code, and brings it back from a code or a backup.
 * Import and Restore both end in AskBeforeReplacing, which parks the new progress in _pending
 * while the question shows; ConfirmReplace passes it on to be written and KeepCurrent drops it.
 * Clipboard and file answers arrive later, so Ask sets _waiting and OnFrame polls until a text
 * comes. The closing message crosses the scene reload in a static string.
 */
#include "ui/save_code_panel.hpp"

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/progress_save.hpp"
#include "core/save_backup.hpp"
#include "core/save_code.hpp"
#include "core/save_code_replacement.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/time/round_trip_text.hpp"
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
  // Exchanged for an empty string, so the message is told once and a later scene start does not
  // open the panel again.
  const std::string message = std::exchange(_afterReload, std::string());
  Open();
  // After Open, which blanks the message lines.
  Say(message);
}

void SaveCodePanel::OnFrame() {
  if (!_waiting) {
    SleepFrames();
    return;
  }
  std::optional<std::string> text = App::Current().Transfer().Take();
  if (!text) return;
  // Any answer ends the waiting, even one that Import then rejects; a new try has to go through
  // Ask.
  _waiting = false;
  Import(*text);
}

void SaveCodePanel::Open() {
  // A question left open when the panel was closed is no longer asked.
  _pending.reset();
  ShowQuestion(false);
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
  // At most 33 characters and the ellipsis, so the preview fills one message line. While the code
  // itself has no spaces, Say breaks the message at the space just before it.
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
  // These defaults are what the question shows when the code lacks the key; money text that does
  // not parse also falls back to a default Money.
  int level = 0;
  Money money;
  std::string when = "time not in the code";
  for (const auto& [key, value] : read.progress) {
    if (key == "CurrentLevel") level = std::get<int>(value);
    if (key == "TotalMoney") money = Money::FromJson(std::get<std::string>(value)).value_or(Money());
    // The departure the code was made with, when it holds one.
    if (key == "OfflineGetRewardString") when = "saved " + SaveBackups::When(std::get<std::string>(value));
  }
  // Nothing is replaced yet: the "imported" text waits with the progress and is told after the
  // reload.
  AskBeforeReplacing({read.progress, "Progress imported (" + LevelText(level) + "). Your old one is backup 1."}, "Code",
                     level, money, when);
}

// The number counts from 0 in the order of the backup list, the same order in which ShowBackups
// fills the rows. A number past the end does nothing.
void SaveCodePanel::Restore(std::size_t number) {
  const std::vector<SaveBackups::Listed> listed = SaveBackups::List(App::Current().Store());
  if (number >= listed.size()) return;
  const SaveBackups::Listed& backup = listed[number];
  if (!backup.read.Good()) {
    Say(backup.read.problem);
    return;
  }
  AskBeforeReplacing({backup.read.progress, "Backup of " + backup.when + " restored. The progress before is backup 1."},
                     "Backup", backup.level, backup.money, "kept " + backup.when);
}

void SaveCodePanel::AskBeforeReplacing(Pending pending, const std::string& what, int level, const Money& money,
                                       const std::string& when) {
  const GameManager* gm = GameManager::Instance;
  const auto line = [](const std::string& whose, int lvl, const Money& coins) {
    return whose + ": " + LevelText(lvl) + " \u2022 " + coins.ToString() + " coins";
  };
  // For "Code" and level 7 a line starts "Code: LVL. 7". Without a game manager the "Now" line
  // shows level 0 and a default Money.
  if (nowText) nowText->text = line("Now", gm ? gm->currentLevel : 0, gm ? gm->MoneyWithOwed() : Money());
  if (nowWhen) nowWhen->text = "as of " + SaveBackups::When(FormatRoundTrip(App::Current().Wall().Now()));
  if (newText) newText->text = line(what, level, money);
  if (newWhen) newWhen->text = when;
  // Overwrites a request still unanswered, so a yes applies to the progress described last.
  _pending = std::move(pending);
  ShowQuestion(true);
}

void SaveCodePanel::ShowQuestion(bool on) {
  if (question) question->SetOn(on);
  if (closeButton) closeButton->SetOn(!on);
}

void SaveCodePanel::ConfirmReplace() {
  // Taken away first, so every way out below leaves the question closed and the X back.
  ShowQuestion(false);
  if (!_pending) return;
  // Moved out and reset before the replacement is tried, so a second yes finds nothing pending.
  // After a failure the player has to start the import or restore again.
  const Pending pending = std::move(*_pending);
  _pending.reset();
  std::string problem;
  if (!ProgressReplacement::Replace(pending.progress, problem)) {
    Say(problem);
    return;
  }
  // Reached only when the replacement succeeded, so a failed one leaves no message for the next
  // scene.
  TellAfterReload(pending.done);
}

void SaveCodePanel::KeepCurrent() {
  ShowQuestion(false);
  _pending.reset();
  Say("Nothing was replaced.");
}

void SaveCodePanel::ShowBackups() {
  const std::vector<SaveBackups::Listed> listed = SaveBackups::List(App::Current().Store());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    if (!row.row) continue;
    // Set both ways, so a row filled from a longer list earlier is switched off again.
    row.row->SetOn(i < listed.size());
    if (i >= listed.size()) continue;
    const SaveBackups::Listed& backup = listed[i];
    if (row.when) row.when->text = backup.when;
    if (row.what) {
      row.what->text = backup.read.Good() ? LevelText(backup.level) + " \u2022 " + backup.money.ToString() + " coins" : "damaged";
    }
    // A damaged backup keeps its row, but its button cannot be pressed.
    if (row.restore) row.restore->interactable = backup.read.Good();
  }
  if (noBackupsText) noBackupsText->Object().SetOn(listed.empty());
}

void SaveCodePanel::Say(std::string_view message) {
  _message = std::string(message);
  std::string_view first = message;
  std::string_view second;
  // "Choose the file with your save code." has 36 characters, so it is split. The middle is 18 and
  // the nearest space is at 20, which gives "Choose the file with" and "your save code." A long
  // message without a space stays whole on the first line.
  if (message.size() > kLineChars) {
    // The space nearest the middle, so both lines fit.
    std::size_t cut = std::string_view::npos;
    for (std::size_t i = 0; i < message.size(); ++i) {
      // Subtracts the smaller from the larger, because the positions are unsigned and a negative
      // difference would wrap round.
      const auto distance = [&](std::size_t at) { return at > message.size() / 2 ? at - message.size() / 2 : message.size() / 2 - at; };
      if (message[i] == ' ' && (cut == std::string_view::npos || distance(i) < distance(cut))) cut = i;
    }
    if (cut != std::string_view::npos) {
      first = message.substr(0, cut);
      second = message.substr(cut + 1);
    }
  }
  if (messageLines[0]) messageLines[0]->text = std::string(first);
  // Written even when empty, so the second line of an earlier message does not stay behind.
  if (messageLines[1]) messageLines[1]->text = std::string(second);
}

void SaveCodePanel::Describe(nlohmann::json& out) const {
  out["open"] = panel && panel->IsOn();
  out["message"] = _message;
  out["waiting"] = _waiting;
  out["fileButton"] = fileButton && fileButton->Object().IsOn();
  out["asking"] = question && question->IsOn();
  if (question && question->IsOn()) {
    for (const auto& [key, text] : {std::pair{"now", nowText}, {"nowWhen", nowWhen}, {"new", newText}, {"newWhen", newWhen}}) {
      out["question"][key] = text ? text->text : std::string();
    }
  }
  nlohmann::json backups = nlohmann::json::array();
  // Read afresh from the store, so this can differ from the rows, which ShowBackups filled when
  // the panel was opened.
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
