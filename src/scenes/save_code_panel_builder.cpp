/*
 * Builds the saves panel and the damaged-save offer out of the caller's own widget builders and
 * wires them to two scripts, which sit on objects of their own under the root. Widgets the scripts
 * need later are stored in their fields as they are made, while fixed captions are not kept. Taps
 * travel back through handles, so a callback whose handle has gone null does nothing. Names matter
 * here: windows and the close button are found by name.
 */
#include "scenes/save_code_panel_builder.hpp"

#include "platform/scene/scene.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/save_backup_offer.hpp"
#include "ui/save_code_panel.hpp"

namespace kindling {
namespace {

// Relies on the panel builder naming the window after its panel, so "savePanel" must hold
// "savePanelWindow"; change the two names together.
SceneObject& Window(SceneObject& panel) { return *panel.FindChild(panel.name + "Window"); }

// Turns a member function without arguments into a click callback. The handle is resolved at the
// tap, not when the button is built, so a target that is gone by then makes the tap a no-op.
template <class T>
std::function<void()> Call(T& target, void (T::*step)()) {
  const Handle<T> handle(&target);
  return [handle, step] {
    if (T* t = handle.Get()) (t->*step)();
  };
}

void BuildSavesPanel(Scene& scene, SceneObject& root, SceneObject& settingsWindow, const SavePanelParts& parts) {
  SaveCodePanel& saves = scene.CreateObject("SaveCodePanel", &root).AddComponent<SaveCodePanel>();
  const Handle<SaveCodePanel> handle(&saves);
  // Its own panel, whatever else a restore or an import brought up meanwhile.
  SceneObject& panel = parts.panel("savePanel", "SAVES", [handle] {
    // The panel is read from the script at the tap, because it is assigned only after this
    // callback has been made.
    SaveCodePanel* own = handle.Get();
    if (own && GamePlayGui::instance) GamePlayGui::instance->ClosePanel(own->panel);
  });
  saves.panel = &panel;
  SceneObject& window = Window(panel);
  parts.button(settingsWindow, "saveButton", "SAVES", {}, Call(saves, &SaveCodePanel::Open));
  parts.button(window, "saveExportButton", "EXPORT CODE", {}, Call(saves, &SaveCodePanel::Export));
  parts.button(window, "saveImportButton", "IMPORT CODE", {}, Call(saves, &SaveCodePanel::ImportFromClipboard));
  saves.fileButton = &parts.button(window, "saveFileButton", "IMPORT FILE", {}, Call(saves, &SaveCodePanel::ImportFromFile));
  for (std::size_t i = 0; i < saves.messageLines.size(); ++i) {
    saves.messageLines[i] = &parts.label(window, "saveMessage[" + std::to_string(i) + "]", "", {});
  }
  parts.label(window, "saveBackupsTitle", "BACKUPS", {});
  saves.noBackupsText = &parts.label(window, "saveNoBackups", "No backups yet", {});
  // Names carry the row number and the kind does not: the third row's date label is
  // "saveBackupWhen[2]", yet it can share the layout node "saveBackupWhen" with the other rows.
  for (std::size_t i = 0; i < saves.rows.size(); ++i) {
    const std::string index = "[" + std::to_string(i) + "]";
    SaveCodePanel::Row& row = saves.rows[i];
    row.row = &parts.node(&window, "saveBackup" + index, "saveBackup");
    row.when = &parts.label(*row.row, "saveBackupWhen" + index, "", "saveBackupWhen");
    row.what = &parts.label(*row.row, "saveBackupWhat" + index, "", "saveBackupWhat");
    row.when->alignment = TextAlignment::Left;
    row.what->alignment = TextAlignment::Left;
    // Restore needs the row's index, which Call cannot pass, so the lambda captures i by value and
    // each button keeps its own number.
    row.restore = &parts.button(*row.row, "saveRestoreButton" + index, "RESTORE", "saveRestoreButton", [handle, i] {
      if (SaveCodePanel* p = handle.Get()) p->Restore(i);
    });
    row.row->SwitchOff();
  }

  // The question before an import or a restore replaces the progress, over the panel's content.
  SceneObject& question = parts.node(&window, "saveQuestion", {});
  parts.label(question, "saveQuestionTitle", "REPLACE YOUR PROGRESS?", {});
  saves.nowText = &parts.label(question, "saveQuestionNow", "", {});
  saves.nowWhen = &parts.label(question, "saveQuestionNowWhen", "", {});
  saves.newText = &parts.label(question, "saveQuestionNew", "", {});
  saves.newWhen = &parts.label(question, "saveQuestionNewWhen", "", {});
  parts.label(question, "saveQuestionNote", "What you have now is kept as backup 1.", {});
  parts.button(question, "saveConfirmButton", "REPLACE", {}, Call(saves, &SaveCodePanel::ConfirmReplace));
  parts.button(question, "saveKeepButton", "KEEP MINE", {}, Call(saves, &SaveCodePanel::KeepCurrent));
  saves.question = &question;
  // The panel builder made this button, so its name there must stay "savePanelCloseButton".
  saves.closeButton = window.FindChild("savePanelCloseButton");
  // Kept last so that the question, its texts and the close button are assigned before the script
  // sets the starting state.
  saves.ShowQuestion(false);
}

void BuildBackupOffer(Scene& scene, SceneObject& root, const SavePanelParts& parts) {
  SaveBackupOffer& offer = scene.CreateObject("SaveBackupOffer", &root).AddComponent<SaveBackupOffer>();
  // The panel's close callback and the PLAY ON button both run Decline, so either way out gives
  // the same answer.
  SceneObject& panel = parts.panel("saveOfferPanel", "SAVE DAMAGED", Call(offer, &SaveBackupOffer::Decline));
  offer.panel = &panel;
  SceneObject& window = Window(panel);
  parts.label(window, "saveOfferText", "Your saved progress could not be read.", {});
  parts.label(window, "saveOfferQuestion", "Restore the backup of", {});
  offer.whenText = &parts.label(window, "saveOfferWhen", "", {});
  parts.button(window, "saveOfferRestoreButton", "RESTORE", {}, Call(offer, &SaveBackupOffer::Restore));
  parts.button(window, "saveOfferDeclineButton", "PLAY ON", {}, Call(offer, &SaveBackupOffer::Decline));
}

}  // namespace

void BuildSavePanels(Scene& scene, SceneObject& root, SceneObject& settingsWindow, const SavePanelParts& parts) {
  BuildSavesPanel(scene, root, settingsWindow, parts);
  BuildBackupOffer(scene, root, parts);
}

}  // namespace kindling
