/*
 * Mirrors the state of CloudSave into the settings row. Late in each frame it first collects a
 * clipboard answer if one is awaited, then compares the switch and the sync's state with what was
 * last drawn and touches the widgets only on a difference. AskJoinCode merely starts the paste
 * request; OnLateFrame picks up the text and joins with it.
 */
#include "ui/cloud_save_row.hpp"

#include "platform/app/app.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/text.hpp"
#include "services/cloud_save.hpp"

namespace kindling {

void CloudSaveRow::OnCreated() {
  // Only the player's press switches it on.
  if (switchButton) switchButton->AddListener([] {
      if (CloudSave::Instance) CloudSave::Instance->Toggle();
    });
}

void CloudSaveRow::AskJoinCode() {
  TextTransfer& transfer = App::Current().Transfer();
  transfer.Take();  // an old answer nobody waited for
  transfer.AskPaste();
  _waitingForCode = true;
}

void CloudSaveRow::OnLateFrame() {
  CloudSave* cloud = CloudSave::Instance;
  if (!cloud) return;
  if (_waitingForCode) {
    if (std::optional<std::string> code = App::Current().Transfer().Take()) {
      _waitingForCode = false;
      cloud->Join(*code);
    }
  }
  const int on = cloud->On() ? 1 : 0;
  // _shown starts at -1, which is neither 0 nor 1, so the first pass paints the switch whatever
  // its state.
  if (on != _shown) {
    _shown = on;
    if (face) face->color = on ? onColour : offColour;
    if (caption) caption->text = on ? "ON" : "OFF";
  }
  const CloudSync* sync = cloud->Sync();
  const Shown now{sync ? sync->Finished() : 0, sync && sync->Busy(), _waitingForCode, on == 1};
  if (_status == now) return;
  _status = now;
  if (status) status->text = _waitingForCode ? "Reading the link code from the clipboard\u2026" : cloud->StatusLine();
}

}  // namespace kindling
