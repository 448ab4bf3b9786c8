/*
 * Adds a backup to the in-memory list and undoes that when Persist fails.
 */
#include "platform/store/backup_shelf.hpp"

namespace kindling {

bool MemoryBackupShelf::Add(const StoredBackup& backup) {
  // Copied whole, since the resize may drop an entry that a failed Persist must bring back.
  std::vector<StoredBackup> before = _backups;
  _backups.insert(_backups.begin(), backup);
  if (_backups.size() > kKept) _backups.resize(kKept);
  if (Persist()) return true;
  _backups = std::move(before);
  return false;
}

}  // namespace kindling
