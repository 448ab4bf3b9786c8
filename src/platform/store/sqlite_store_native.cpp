#include <sqlite3.h>

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/store/sqlite_store.hpp"

namespace kindling {
namespace {

bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ErrorText(sqlite3* db, int rc) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// A NaN would go in as NULL, so floats that are not numbers keep their four raw bytes.
int BindFloat(sqlite3_stmt* statement, int index, float value) {
  if (!std::isnan(value)) return sqlite3_bind_double(statement, index, value);
  unsigned char bits[sizeof value];
  std::memcpy(bits, &value, sizeof value);
  return sqlite3_bind_blob(statement, index, bits, sizeof bits, SQLITE_TRANSIENT);
}

int BindValue(sqlite3_stmt* statement, int index, const StoredValue& value) {
  if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(statement, index, *i);
  if (const float* f = std::get_if<float>(&value)) return BindFloat(statement, index, *f);
  const std::string& text = std::get<std::string>(value);
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Reads one stored value; a row that no version of the game writes is skipped.
std::optional<StoredValue> ReadValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 value = sqlite3_column_int64(statement, column);
      if (value < INT_MIN || value > INT_MAX) return std::nullopt;
      return StoredValue(static_cast<int>(value));
    }
    case SQLITE_FLOAT: {
      double value = sqlite3_column_double(statement, column);
      if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return std::nullopt;
      return StoredValue(static_cast<float>(value));
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return StoredValue(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
    }
    case SQLITE_BLOB: {
      if (sqlite3_column_bytes(statement, column) != sizeof(float)) return std::nullopt;
      float value;
      std::memcpy(&value, sqlite3_column_blob(statement, column), sizeof value);
      return StoredValue(value);
    }
    default:
      return std::nullopt;
  }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Reads every row of `sql` into `rows`; returns SQLITE_DONE when the whole table read.
int ReadRows(sqlite3* db, std::vector<std::pair<std::string, StoredValue>>& rows, std::size_t& skipped,
             const char* sql = "SELECT key, value FROM settings") {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(select);
    if (rc != SQLITE_ROW) break;
    if (std::optional<StoredValue> value = ReadValue(select, 1)) {
      rows.emplace_back(ColumnText(select, 0), std::move(*value));
    } else {
      ++skipped;
    }
  }
  sqlite3_finalize(select);
  return rc;
}

// The newest backups first; a file without their table holds none.
void ReadBackups(sqlite3* db, std::vector<StoredBackup>& backups, const char* sql) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(select);
    if (rc != SQLITE_ROW) break;
    if (backups.size() < BackupShelf::kKept) backups.push_back({ColumnText(select, 0), ColumnText(select, 1)});
  }
  sqlite3_finalize(select);
}

constexpr const char* kSelectBackups = "SELECT taken_at, code FROM backups ORDER BY slot DESC";

// The file as a URI SQLite opens without writing: every byte outside the plain set escaped,
// so a '?' or '#' in a folder name stays part of the path.
std::string ReadOnlyUri(const std::string& path, bool immutable) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + (immutable ? "?immutable=1" : "?mode=ro");
}

}  // namespace

SqliteStore::SqliteStore(std::string path) : _path(std::move(path)) {
  std::error_code error;
  std::filesystem::path parent = std::filesystem::path(_path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, error);
  if (error) Log::Warning("Settings store: could not create the folder of " + _path + ": " + error.message());

  OpenResult result = OpenAndLoad(Access::ReadWrite);
  if (result == OpenResult::Corrupt) result = RecoverCorrupt();
  if (result == OpenResult::Failed && std::filesystem::is_regular_file(_path, error)) result = OpenReadOnly();
  if (result != OpenResult::Ok) {
    Close();
    Note("running without a file; nothing will be saved to " + _path, true);
  }
  MutableHealth().canSave = IsOpen() && !_readOnly;
}

SqliteStore::~SqliteStore() { Close(); }

void SqliteStore::Note(std::string text, bool error) {
  (error ? Log::Error : Log::Warning)("Settings store: " + text);
  MutableHealth().notes.push_back(std::move(text));
}

void SqliteStore::Close() {
  sqlite3_finalize(_upsert);
  sqlite3_finalize(_delete);
  _upsert = nullptr;
  _delete = nullptr;
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

bool SqliteStore::Execute(const char* sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &message);
  _lastCode = rc;
  if (rc != SQLITE_OK) {
    Log::Error(std::string("Settings store: \"") + sql + "\" failed on " + _path + ": " +
               (message ? message : sqlite3_errstr(rc)));
  }
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

bool SqliteStore::Healthy() {
  // A damaged index would only show at the next save; checking every page and index now costs
  // little for a file this small and lets a broken one be mended before the game relies on it.
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(_db, "PRAGMA integrity_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  const bool healthy = rc == SQLITE_ROW && ColumnText(check, 0) == "ok";
  if (!healthy) {
    Log::Error("Settings store: " + _path + " failed its check: " +
               (rc == SQLITE_ROW ? ColumnText(check, 0) : ErrorText(_db, rc)));
    _lastCode = rc == SQLITE_ROW ? SQLITE_CORRUPT : rc;
  }
  sqlite3_finalize(check);
  return healthy;
}

SqliteStore::OpenResult SqliteStore::OpenAndLoad(Access access) {
  const bool writable = access == Access::ReadWrite;
  int rc = writable ? sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                    : sqlite3_open_v2(ReadOnlyUri(_path, access == Access::Immutable).c_str(), &_db,
                                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    Log::Error("Settings store: could not open " + _path + ": " + ErrorText(_db, rc));
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
  }
  // Another copy of the game may hold the file for a moment while it saves.
  sqlite3_busy_timeout(_db, 2000);

  auto failed = [this]() { return IsCorruption(_lastCode) ? OpenResult::Corrupt : OpenResult::Failed; };

  if (!Healthy()) {
    // Only the index may be broken: rebuilt from the table, nothing is lost.
    if (!writable || !IsCorruption(_lastCode) || !Execute("REINDEX") || !Healthy()) return failed();
    Note(_path + " failed its check; rebuilt its index and kept every value", false);
  }

  if (writable && !Execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)")) return failed();

  std::vector<std::pair<std::string, StoredValue>> rows;
  std::size_t skipped = 0;
  // Rows are kept aside until the whole table has been read: a file that breaks half way
  // through counts as damaged, not as half of the player's settings.
  rc = ReadRows(_db, rows, skipped);
  if (rc != SQLITE_DONE) {
    Log::Error("Settings store: could not read " + _path + ": " + ErrorText(_db, rc));
    _lastCode = rc;
    return failed();
  }
  if (skipped > 0) {
    Log::Warning("Settings store: skipped " + std::to_string(skipped) + " unreadable values in " + _path);
  }

  if (writable) {
    rc = sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", -1, &_upsert, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(_db, "DELETE FROM settings WHERE key = ?1", -1, &_delete, nullptr);
    if (rc != SQLITE_OK) {
      _lastCode = rc;
      Log::Error("Settings store: could not prepare the writes for " + _path + ": " + sqlite3_errmsg(_db));
      return failed();
    }
    // Only now that the file is known to be ours may it change: a write-ahead log commits with
    // one append. Where the file system refuses it, SQLite's rollback journal is just as safe
    // against a kill, only slower, so that is no error.
    if (!Execute("PRAGMA journal_mode=WAL") || !Execute("PRAGMA synchronous=FULL")) return failed();
  }
  // A file that never kept a backup has no table for them (it is made with the first one).
  _backups.clear();
  ReadBackups(_db, _backups, kSelectBackups);
  for (auto& [key, value] : rows) LoadValue(std::move(key), std::move(value));
  return OpenResult::Ok;
}

SqliteStore::OpenResult SqliteStore::RecoverCorrupt() {
  // Every row the table still gives, read past the broken index; the scan ends at the first
  // page that does not read.
  std::vector<std::pair<std::string, StoredValue>> rows;
  std::vector<StoredBackup> backups;
  if (_db) {
    std::size_t skipped = 0;
    ReadRows(_db, rows, skipped, "SELECT key, value FROM settings NOT INDEXED");
    // The backups are what a damaged file is most needed for; each is checked when used.
    ReadBackups(_db, backups, kSelectBackups);
  }
  Close();
  if (!MoveAside()) return OpenResult::Failed;
  MutableHealth().damagedOnOpen = true;
  if (rows.empty()) {
    Note(_path + " was corrupt; moved it to " + _movedAsidePath + " and started with empty settings", true);
  } else {
    Note(_path + " was corrupt; copied its " + std::to_string(rows.size()) +
             " readable values into a fresh file and kept the damaged one at " + _movedAsidePath,
         true);
  }
  const OpenResult result = OpenAndLoad(Access::ReadWrite);
  if (result != OpenResult::Ok) return result;
  for (const auto& row : rows) {
    const std::string& key = row.first;
    std::visit([&](const auto& v) {
      using T = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<T, int>) SetInt(key, v);
      else if constexpr (std::is_same_v<T, float>) SetFloat(key, v);
      else SetString(key, v);
    }, row.second);
  }
  // Written now, so the copy survives even if the game never saves.
  if (!rows.empty()) Save();
  for (auto it = backups.rbegin(); it != backups.rend(); ++it) Add(*it);
  if (!backups.empty()) Note("kept its " + std::to_string(backups.size()) + " readable backups", false);
  return OpenResult::Ok;
}

SqliteStore::OpenResult SqliteStore::OpenReadOnly() {
  // A read-only folder or a full disk refuses the log's side files; the file itself still
  // reads, first through SQLite's read-only mode (which replays a log left beside it) and
  // else as a file nobody changes.
  for (Access access : {Access::ReadOnly, Access::Immutable}) {
    Close();
    if (OpenAndLoad(access) != OpenResult::Ok) continue;
    std::error_code error;
    if (access == Access::Immutable && std::filesystem::file_size(_path + "-wal", error) > 0 && !error) {
      Log::Warning("Settings store: the write-ahead log beside " + _path + " could not be read; its last saves are missing");
    }
    _readOnly = true;
    Note(_path + " cannot be written; loaded it read-only, so progress will not be saved", true);
    return OpenResult::Ok;
  }
  return OpenResult::Failed;
}

bool SqliteStore::MoveAside() {
  namespace fs = std::filesystem;
  std::error_code error;
  std::string target = _path + ".corrupt";
  for (int n = 2; fs::exists(target, error) || fs::exists(target + "-wal", error); ++n) {
    if (n > 99) {
      Log::Error("Settings store: too many corrupt copies beside " + _path + "; leaving it in place");
      return false;
    }
    target = _path + ".corrupt." + std::to_string(n);
  }
  // The log files go with the file they belong to: left behind, SQLite would replay them into
  // the new file.
  for (const char* suffix : {"-wal", "-journal"}) {
    if (!fs::exists(_path + suffix, error)) continue;
    fs::rename(_path + suffix, target + suffix, error);
    if (error) {
      Log::Error("Settings store: could not move " + _path + suffix + " aside: " + error.message());
      return false;
    }
  }
  fs::remove(_path + "-shm", error);
  fs::rename(_path, target, error);
  if (error) {
    Log::Error("Settings store: could not move " + _path + " aside: " + error.message());
    return false;
  }
  _movedAsidePath = target;
  return true;
}

bool SqliteStore::Persist(const PendingChanges& changes) {
  if (!_db || _readOnly) {
    Log::Error("Settings not saved: " + _path + (_db ? " could only be opened read-only" : " could not be opened"));
    return false;
  }
  if (changes.Empty()) return true;
  if (!Execute("BEGIN IMMEDIATE")) return false;
  if (WriteChanges(changes) && Execute("COMMIT")) return true;
  if (!sqlite3_get_autocommit(_db)) Execute("ROLLBACK");
  return false;
}

bool SqliteStore::Add(const StoredBackup& backup) {
  if (!_db || _readOnly) {
    Log::Error("Backup not kept: " + _path + (_db ? " could only be opened read-only" : " could not be opened"));
    return false;
  }
  if (!Execute("BEGIN IMMEDIATE")) return false;
  if (!WriteBackup(backup) || !Execute("COMMIT")) {
    if (!sqlite3_get_autocommit(_db)) Execute("ROLLBACK");
    return false;
  }
  _backups.insert(_backups.begin(), backup);
  if (_backups.size() > kKept) _backups.resize(kKept);
  return true;
}

bool SqliteStore::WriteBackup(const StoredBackup& backup) {
  if (!Execute("CREATE TABLE IF NOT EXISTS backups (slot INTEGER PRIMARY KEY, taken_at TEXT NOT NULL, code TEXT NOT NULL)")) {
    return false;
  }
  sqlite3_stmt* insert = nullptr;
  int rc = sqlite3_prepare_v2(_db, "INSERT INTO backups (taken_at, code) VALUES (?1, ?2)", -1, &insert, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text64(insert, 1, backup.takenAt.data(), backup.takenAt.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text64(insert, 2, backup.code.data(), backup.code.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_step(insert);
  sqlite3_finalize(insert);
  if (rc != SQLITE_DONE) {
    Log::Error("Backup not kept: writing it to " + _path + " failed: " + sqlite3_errmsg(_db));
    return false;
  }
  const std::string trim =
      "DELETE FROM backups WHERE slot NOT IN (SELECT slot FROM backups ORDER BY slot DESC LIMIT " + std::to_string(kKept) + ")";
  return Execute(trim.c_str());
}

bool SqliteStore::WriteChanges(const PendingChanges& changes) {
  if (changes.clearAll && !Execute("DELETE FROM settings")) return false;
  for (const auto& [key, value] : changes.keys) {
    sqlite3_stmt* statement = value ? _upsert : _delete;
    int rc = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK && value) rc = BindValue(statement, 2, *value);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    bool written = rc == SQLITE_DONE;
    if (!written) Log::Error("Settings not saved: writing \"" + key + "\" to " + _path + " failed: " + sqlite3_errmsg(_db));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!written) return false;
  }
  return true;
}

}  // namespace kindling
