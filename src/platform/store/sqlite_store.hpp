#pragma once
#include <string>

#include "platform/store/backup_shelf.hpp"
#include "platform/store/map_settings_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace kindling {

// The desktop and headless store: one SQLite file. Opening reads every key; Save() writes the
// changes since the last save in one transaction, so a crash at any moment leaves the last
// saved state whole. A file that fails its check is repaired where it can be: its index is
// rebuilt, or else every row that still reads is copied into a fresh file and the damaged one
// moved aside (kept for the player). A file that can be read but not written (a read-only
// folder, a full disk) is loaded read-only, its saves failing; one that cannot be read at all
// is left alone and the store runs in memory. Either way the game goes on with what it could
// read, and Health() says what happened. The rolling backups live in a table of their own in
// the same file, and a damaged file's readable backups are carried into the fresh one.
class SqliteStore final : public MapSettingsStore, public BackupShelf {
 public:
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::string& Path() const { return _path; }
  // False while the store runs in memory only.
  bool IsOpen() const { return _db != nullptr; }
  // True when the file was loaded but cannot be written.
  bool IsReadOnly() const { return _readOnly; }
  // Where a corrupt file was moved to, empty when none was.
  const std::string& MovedAsidePath() const { return _movedAsidePath; }

  BackupShelf* Backups() override { return this; }
  const std::vector<StoredBackup>& List() const override { return _backups; }
  bool Add(const StoredBackup& backup) override;

 protected:
  bool Persist(const PendingChanges& changes) override;

 private:
  enum class OpenResult { Ok, Corrupt, Failed };
  enum class Access { ReadWrite, ReadOnly, Immutable };
  OpenResult OpenAndLoad(Access access);
  bool Healthy();
  OpenResult RecoverCorrupt();
  OpenResult OpenReadOnly();
  bool MoveAside();
  void Note(std::string text, bool error);
  void Close();
  bool Execute(const char* sql);
  bool WriteChanges(const PendingChanges& changes);
  bool WriteBackup(const StoredBackup& backup);

  std::string _path;
  std::string _movedAsidePath;
  std::vector<StoredBackup> _backups;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  int _lastCode = 0;
  bool _readOnly = false;
};

}  // namespace kindling
