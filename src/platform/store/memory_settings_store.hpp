#pragma once
#include <cstddef>
#include <map>
#include <string>

#include "platform/store/backup_shelf.hpp"
#include "platform/store/map_settings_store.hpp"

namespace kindling {

// The store for tests and tools: nothing reaches a disk, but it keeps apart what was saved and
// what was only written, so a test can tell what a crash right now would leave behind.
class MemorySettingsStore final : public MapSettingsStore {
 public:
  // What a restart would read: the state as of the last successful Save(), sorted by key.
  std::vector<std::pair<std::string, StoredValue>> SavedEntries() const;
  std::size_t SaveCount() const { return _saveCount; }
  // Makes every following Save() fail, as a full disk would.
  void SetFailSaves(bool fail) { _failSaves = fail; }
  BackupShelf* Backups() override { return &_backups; }

 protected:
  bool Persist(const PendingChanges& changes) override;

 private:
  std::map<std::string, StoredValue, std::less<>> _saved;
  MemoryBackupShelf _backups;
  std::size_t _saveCount = 0;
  bool _failSaves = false;
};

}  // namespace kindling
