#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace kindling {

// One kept copy of the player's progress: when it was taken (round-trip text) and the progress
// itself as the game's save code. The store keeps it as it is given; the game checks it on use.
struct StoredBackup {
  std::string takenAt;
  std::string code;
};

// The rolling backups a store keeps beside its settings, newest first, at most kKept of them.
class BackupShelf {
 public:
  static constexpr std::size_t kKept = 3;

  virtual ~BackupShelf() = default;
  virtual const std::vector<StoredBackup>& List() const = 0;
  // Puts `backup` first and drops the oldest past kKept, durably at once. False (logged) when it
  // could not be kept; the shelf is then as it was.
  virtual bool Add(const StoredBackup& backup) = 0;
};

// Backups in memory only: what the memory store keeps, and the base of a back end that writes
// the whole shelf at once.
class MemoryBackupShelf : public BackupShelf {
 public:
  const std::vector<StoredBackup>& List() const override { return _backups; }
  bool Add(const StoredBackup& backup) override;

 protected:
  // Makes the shelf as it now is durable; false puts it back as it was.
  virtual bool Persist() { return true; }
  std::vector<StoredBackup> _backups;
};

}  // namespace kindling
