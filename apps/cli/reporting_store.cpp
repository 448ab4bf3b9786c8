#include "reporting_store.hpp"

#include <cstdio>

namespace kindling::cli {

bool SaveOutcome::Report() const {
  if (!canSave) std::fprintf(stderr, "store: nothing of this run could be saved to %s\n", path.c_str());
  else if (failedSaves > 0) std::fprintf(stderr, "store: %d saves to %s failed\n", failedSaves, path.c_str());
  return canSave && failedSaves == 0;
}

ReportingStore::ReportingStore(std::unique_ptr<SettingsStore> inner, SaveOutcome& outcome)
    : _inner(std::move(inner)), _outcome(outcome) {
  for (const std::string& note : _inner->Health().notes) std::fprintf(stderr, "store: %s\n", note.c_str());
  _outcome.canSave = _inner->Health().canSave;
}

void ReportingStore::ReportDamage(std::string note) {
  std::fprintf(stderr, "store: %s\n", note.c_str());
  _inner->ReportDamage(std::move(note));
}

bool ReportingStore::Save() {
  if (beforeSave) beforeSave(*_inner);
  const bool saved = _inner->Save();
  if (afterSave) afterSave(saved);
  if (!saved) ++_outcome.failedSaves;
  // Told once when saving starts to fail and once when it works again, not at every save.
  if (saved == _failing) {
    // Reached only on a change: a success while _failing is set, or a failure while it is not.
    _failing = !saved;
    std::fprintf(stderr, saved ? "store: saving to %s works again\n" : "store: saving to %s failed; progress is not being kept\n",
                 _outcome.path.c_str());
  }
  return saved;
}

}  // namespace kindling::cli
