#include "core/progress_save.hpp"

#include <algorithm>

#include "core/data_manager.hpp"
#include "core/forward_clock.hpp"
#include "core/save_backup.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"

namespace kindling {

void ProgressSave::Join(ProgressWriter& writer) {
  if (!HasJoined(writer)) _writers.push_back(&writer);
}

void ProgressSave::Leave(ProgressWriter& writer) { std::erase(_writers, &writer); }

bool ProgressSave::HasJoined(const ProgressWriter& writer) {
  return std::find(_writers.begin(), _writers.end(), &writer) != _writers.end();
}

bool ProgressSave::SaveProgress() {
  DataManager* data = DataManager::Instance;
  App* app = App::CurrentOrNull();
  if (!data || !app || _writers.empty()) return false;
  // By index: a holder may leave while it writes.
  for (std::size_t i = 0; i < _writers.size(); ++i) _writers[i]->WriteProgress(*data);
  // The instant of this save, so that the newest instant stored is not older than its backup's.
  const DateTime now = ForwardClock::Now();
  if (ForwardClock::Instance) ForwardClock::Instance->Write(app->Store());
  ++_saves;
  if (app->Store().Save()) {
    SaveBackups::KeepIfDue(app->Store(), now);
    return true;
  }
  Log::Error("Saving progress failed: the store could not be written");
  return false;
}

}  // namespace kindling
