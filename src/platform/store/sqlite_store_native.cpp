#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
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

}  // namespace

SqliteStore::SqliteStore(std::string path) : _path(std::move(path)) {
  std::error_code error;
  std::filesystem::path parent = std::filesystem::path(_path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, error);
  if (error) Log::Warning("Settings store: could not create the folder of " + _path + ": " + error.message());

  OpenResult result = OpenAndLoad();
  if (result == OpenResult::Corrupt) {
    Close();
    if (MoveAside()) {
      Log::Error("Settings store: " + _path + " was corrupt; moved it to " + _movedAsidePath +
                 " and started with empty settings");
      result = OpenAndLoad();
    }
  }
  if (result != OpenResult::Ok) {
    Close();
    Log::Error("Settings store: running without a file; nothing will be saved to " + _path);
  }
}

SqliteStore::~SqliteStore() { Close(); }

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

SqliteStore::OpenResult SqliteStore::OpenAndLoad() {
  int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    Log::Error("Settings store: could not open " + _path + ": " + ErrorText(_db, rc));
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
  }
  // Another copy of the game may hold the file for a moment while it saves.
  sqlite3_busy_timeout(_db, 2000);

  auto failed = [this]() { return IsCorruption(_lastCode) ? OpenResult::Corrupt : OpenResult::Failed; };

  // A damaged index would only show at the next save; checking every page now costs little
  // for a file this small and lets a broken one be set aside before the game relies on it.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  bool healthy = rc == SQLITE_ROW && ColumnText(check, 0) == "ok";
  if (!healthy) {
    Log::Error("Settings store: " + _path + " failed its check: " +
               (rc == SQLITE_ROW ? ColumnText(check, 0) : ErrorText(_db, rc)));
  }
  sqlite3_finalize(check);
  if (!healthy) {
    _lastCode = rc == SQLITE_ROW ? SQLITE_CORRUPT : rc;
    return failed();
  }

  if (!Execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)")) return failed();
  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(_db, "SELECT key, value FROM settings", -1, &select, nullptr);
  // Rows are kept aside until the whole table has been read: a file that breaks half way
  // through counts as unreadable, not as half of the player's settings.
  std::vector<std::pair<std::string, StoredValue>> rows;
  std::size_t skipped = 0;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(select);
    if (rc != SQLITE_ROW) break;
    if (std::optional<StoredValue> value = ReadValue(select, 1)) {
      rows.emplace_back(ColumnText(select, 0), std::move(*value));
    } else {
      ++skipped;
    }
  }
  if (rc != SQLITE_DONE) Log::Error("Settings store: could not read " + _path + ": " + ErrorText(_db, rc));
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    _lastCode = rc;
    return failed();
  }
  if (skipped > 0) {
    Log::Warning("Settings store: skipped " + std::to_string(skipped) + " unreadable values in " + _path);
  }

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
  for (auto& [key, value] : rows) LoadValue(std::move(key), std::move(value));
  return OpenResult::Ok;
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
  if (!_db) {
    Log::Error("Settings not saved: " + _path + " could not be opened");
    return false;
  }
  if (changes.Empty()) return true;
  if (!Execute("BEGIN IMMEDIATE")) return false;
  if (WriteChanges(changes) && Execute("COMMIT")) return true;
  if (!sqlite3_get_autocommit(_db)) Execute("ROLLBACK");
  return false;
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
