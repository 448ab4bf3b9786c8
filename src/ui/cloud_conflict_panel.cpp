/*
 * Watches the cloud sync frame by frame until it reports a conflict, fills the labels once from
 * both sides and offers the panel to the screen, which decides when it opens. The player's choice
 * then goes through Answer to CloudSave. The _offered flag ties these together: it stops the
 * watching after one offer, an answer clears it, and postponing leaves it set.
 */
#include "ui/cloud_conflict_panel.hpp"

#include <nlohmann/json.hpp>

#include "core/save_backup.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/text.hpp"
#include "services/cloud_save.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {

// Level 7 on the cloud side gives "Cloud: LVL. 7 • " followed by the money's own text and "
// coins".
std::string Line(const char* whose, const CloudSide& side) {
  return std::string(whose) + ": LVL. " + std::to_string(side.level) + " \u2022 " + side.money.ToString() + " coins";
}

}  // namespace

void CloudConflictPanel::OnFrame() {
  if (_offered) return;
  const CloudSave* cloud = CloudSave::Instance;
  const CloudSync* sync = cloud ? cloud->Sync() : nullptr;
  if (!sync || !sync->Conflict()) return;
  const CloudSide local = sync->LocalSide();
  const CloudSide& remote = sync->Conflict()->side;
  if (localText) localText->text = Line("This device", local);
  if (localWhen) localWhen->text = "as of " + SaveBackups::When(local.when);
  if (cloudText) cloudText->text = Line("Cloud", remote);
  if (cloudWhen) cloudWhen->text = "saved " + SaveBackups::When(remote.when);
  // Without this the following frames would rewrite the labels and offer the same panel again.
  _offered = true;
  if (GamePlayGui::instance) GamePlayGui::instance->OfferPanel(panel, PanelTurn::CloudConflict);
}

void CloudConflictPanel::KeepLocal() { Answer(true); }
void CloudConflictPanel::KeepCloud() { Answer(false); }

void CloudConflictPanel::Answer(bool keepLocal) {
  if (GamePlayGui::instance) GamePlayGui::instance->ClosePanel(panel);
  if (CloudSave::Instance) CloudSave::Instance->Keep(keepLocal);
  // A new conflict (another device played meanwhile) is asked anew.
  _offered = false;
}

void CloudConflictPanel::Later() {
  // _offered stays true, so this component does not bring the question back, and the conflict is
  // left as it was.
  if (GamePlayGui::instance) GamePlayGui::instance->ClosePanel(panel);
}

void CloudConflictPanel::Describe(nlohmann::json& out) const {
  out["offered"] = _offered;
  out["open"] = panel && panel->IsOn();
  for (const auto& [key, text] : {std::pair{"local", localText}, {"localWhen", localWhen}, {"cloud", cloudText}, {"cloudWhen", cloudWhen}}) {
    out[key] = text ? text->text : std::string();
  }
}

}  // namespace kindling
