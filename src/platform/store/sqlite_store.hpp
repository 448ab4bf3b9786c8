#pragma once
#include <string>

#include "platform/store/map_settings_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace kindling {

// The desktop and headless store: one SQLite file. Opening reads every key; Save() writes the
// changes since the last save in one transaction, so a crash at any moment leaves the last
// saved state whole. A file SQLite calls corrupt is moved aside (kept for the player) and a new
// one started; a file that cannot be opened for another reason is left alone and the store
// runs in memory only, its saves failing. Either way the game goes on with what it could read.
class SqliteStore final : public MapSettingsStore {
 public:
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::string& Path() const { return _path; }
  // False while the store runs in memory only.
  bool IsOpen() const { return _db != nullptr; }
  // Where a corrupt file was moved to, empty when none was.
  const std::string& MovedAsidePath() const { return _movedAsidePath; }

 protected:
  bool Persist(const PendingChanges& changes) override;

 private:
  enum class OpenResult { Ok, Corrupt, Failed };
  OpenResult OpenAndLoad();
  bool MoveAside();
  void Close();
  bool Execute(const char* sql);
  bool WriteChanges(const PendingChanges& changes);

  std::string _path;
  std::string _movedAsidePath;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  int _lastCode = 0;
};

}  // namespace kindling
