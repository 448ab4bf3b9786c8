/*
 * Polls the browser's storage persistence each frame and writes the outcome to the settings line.
 * OnFrame asks for persistence once, after the store shows a completed picture, while Show follows
 * Kept() before and after the asking. With no StoragePersistence the line is switched off on the
 * first frame and OnFrame does nothing.
 */
#include "ui/save_safety.hpp"

#include <nlohmann/json.hpp>

#include "core/progress_measure.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/services/storage_persistence.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {
namespace {

// The store is read for the pictures only this often, and only until the browser was asked.
constexpr double kCheckEverySeconds = 1.0;

}  // namespace

void SaveSafety::OnFirstFrame() {
  if (!StoragePersistence::Current && note) note->Object().SwitchOff();
}

void SaveSafety::OnFrame() {
  StoragePersistence* persistence = StoragePersistence::Current;
  if (!persistence) return;
  App& app = App::Current();
  if (!_asked && app.clock.RealTime() >= _nextCheck) {
    _nextCheck = app.clock.RealTime() + kCheckEverySeconds;
    if (ProgressMeasure::Of(app.Store()).picturesCompleted >= 1) {
      _asked = true;
      persistence->Ask();
    }
  }
  Show(persistence->Kept());
}

void SaveSafety::Show(bool kept) {
  // The initial -1 matches neither 0 nor 1, so the first call always sets a text.
  if (_shownKept == static_cast<int>(kept)) return;
  _shownKept = kept;
  if (note) note->text = kept ? kKeptText : kAtRiskText;
}

void SaveSafety::Describe(nlohmann::json& out) const {
  out["offered"] = StoragePersistence::Current != nullptr;
  out["asked"] = _asked;
  out["kept"] = _shownKept == 1;
  out["text"] = note && _shownKept >= 0 ? note->text : std::string();
}

}  // namespace kindling
