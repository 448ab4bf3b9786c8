#include "core/save_code_replacement.hpp"

#include "core/forward_clock.hpp"
#include "core/progress_save.hpp"
#include "core/save_backup.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"

namespace kindling {

bool ProgressReplacement::Replace(const SaveCode::Progress& progress, std::string& problem) {
  App& app = App::Current();
  SettingsStore& store = app.Store();
  // The backup holds the game as it is this moment, not as of its last timed save.
  ProgressSave::SaveProgress();
  const DateTime now = ForwardClock::Now();
  if (!SaveBackups::BackUpAndReplace(store, progress, now, problem)) return false;
  ProgressSave::LeaveAll();
  app.scenes.AtNextSwitch([chosen = SaveCode::ChosenAt(progress, now)] {
    if (App* current = App::CurrentOrNull()) SaveCode::Replace(current->Store(), chosen);
  });
  const std::string scene = app.scenes.ActiveName();
  app.scenes.Load(scene);
  Log::Info("Progress replaced; reloading " + scene);
  return true;
}

}  // namespace kindling
