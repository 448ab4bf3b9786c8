#include "server/sqlite_cloud_save_store.hpp"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA foreign_keys=ON;"
    "CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, created TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS devices (id INTEGER PRIMARY KEY, account TEXT NOT NULL REFERENCES accounts(id),"
    " salt BLOB NOT NULL, hash BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS devices_by_account ON devices (account);"
    "CREATE TABLE IF NOT EXISTS saves (account TEXT NOT NULL REFERENCES accounts(id), version INTEGER NOT NULL,"
    " code TEXT NOT NULL, saved_at TEXT NOT NULL, level INTEGER NOT NULL, money TEXT NOT NULL,"
    " PRIMARY KEY (account, version));"
    "CREATE TABLE IF NOT EXISTS link_codes (hash BLOB PRIMARY KEY, account TEXT NOT NULL REFERENCES accounts(id),"
    " expires_ticks INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0);";

using Value = std::variant<std::int64_t, std::string, cloud_secrets::Bytes>;

cloud_secrets::Bytes BytesOf(const cloud_secrets::Digest& digest) { return {digest.begin(), digest.end()}; }

// One prepared statement with its values bound by position; finalised when it goes.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql, const std::vector<Value>& values) : _db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr) != SQLITE_OK) Fail();
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      int bound = SQLITE_OK;
      if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
        bound = sqlite3_bind_int64(_statement, at, *number);
      } else if (const auto* text = std::get_if<std::string>(&values[i])) {
        bound = sqlite3_bind_text(_statement, at, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
      } else {
        const auto& bytes = std::get<cloud_secrets::Bytes>(values[i]);
        bound = sqlite3_bind_blob(_statement, at, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
      }
      if (bound != SQLITE_OK) Fail();
    }
  }
  ~Statement() { sqlite3_finalize(_statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // True while there is a row to read.
  bool Step() {
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) Fail();
    return false;
  }
  std::int64_t Number(int column) const { return sqlite3_column_int64(_statement, column); }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))) : std::string();
  }
  cloud_secrets::Bytes Blob(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(_statement, column));
    return bytes ? cloud_secrets::Bytes(bytes, bytes + sqlite3_column_bytes(_statement, column)) : cloud_secrets::Bytes();
  }

 private:
  [[noreturn]] void Fail() { throw std::runtime_error(std::string("the save store failed: ") + sqlite3_errmsg(_db)); }

  sqlite3* _db;
  sqlite3_stmt* _statement = nullptr;
};

}  // namespace

struct SqliteCloudSaveStore::Impl {
  sqlite3* db = nullptr;
  // One connection is used by one thread at a time; other processes wait on the file's lock.
  std::mutex mutex;

  ~Impl() { sqlite3_close(db); }

  void Run(std::string_view sql, const std::vector<Value>& values = {}) {
    Statement statement(db, sql, values);
    while (statement.Step()) {
    }
  }

  // `work` inside one write transaction: all of it or, when it throws, none.
  template <typename Work>
  auto Transaction(Work work) {
    Run("BEGIN IMMEDIATE");
    try {
      auto result = work();
      Run("COMMIT");
      return result;
    } catch (...) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  std::optional<StoredCloudSave> Latest(const std::string& account) {
    Statement query(db, "SELECT version, code, saved_at, level, money FROM saves WHERE account = ? ORDER BY version DESC LIMIT 1",
                    {account});
    if (!query.Step()) return std::nullopt;
    return StoredCloudSave{query.Number(0), query.Text(1), query.Text(2), static_cast<int>(query.Number(3)), query.Text(4)};
  }

  void AddDevice(const std::string& account, const CloudDevice& device) {
    Run("INSERT INTO devices (account, salt, hash) VALUES (?, ?, ?)", {account, device.salt, BytesOf(device.hash)});
  }
};

SqliteCloudSaveStore::SqliteCloudSaveStore(const std::filesystem::path& file) : _impl(std::make_unique<Impl>()) {
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  const std::string path = file.string();
  if (sqlite3_open(path.c_str(), &_impl->db) != SQLITE_OK) {
    throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(_impl->db));
  }
  sqlite3_busy_timeout(_impl->db, 5000);
  char* error = nullptr;
  if (sqlite3_exec(_impl->db, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("cannot prepare " + path + ": " + message);
  }
}

SqliteCloudSaveStore::~SqliteCloudSaveStore() = default;

void SqliteCloudSaveStore::AddAccount(const std::string& account, const CloudDevice& device, const DateTime& now) {
  std::lock_guard lock(_impl->mutex);
  _impl->Transaction([&] {
    _impl->Run("INSERT INTO accounts (id, created) VALUES (?, ?)", {account, FormatRoundTrip(now)});
    _impl->AddDevice(account, device);
    return true;
  });
}

std::vector<CloudDevice> SqliteCloudSaveStore::Devices(const std::string& account) {
  std::lock_guard lock(_impl->mutex);
  Statement query(_impl->db, "SELECT salt, hash FROM devices WHERE account = ? ORDER BY id", {account});
  std::vector<CloudDevice> devices;
  while (query.Step()) {
    CloudDevice device{query.Blob(0), {}};
    const cloud_secrets::Bytes hash = query.Blob(1);
    if (hash.size() != device.hash.size()) continue;  // not a key this server wrote
    std::copy(hash.begin(), hash.end(), device.hash.begin());
    devices.push_back(std::move(device));
  }
  return devices;
}

std::optional<StoredCloudSave> SqliteCloudSaveStore::Latest(const std::string& account) {
  std::lock_guard lock(_impl->mutex);
  return _impl->Latest(account);
}

CloudSaveStore::Uploaded SqliteCloudSaveStore::Upload(const std::string& account, std::int64_t baseVersion, const StoredCloudSave& save) {
  std::lock_guard lock(_impl->mutex);
  return _impl->Transaction([&] {
    const std::optional<StoredCloudSave> newest = _impl->Latest(account);
    if (newest.value_or(StoredCloudSave{}).version != baseVersion) return Uploaded{false, newest.value_or(StoredCloudSave{})};
    StoredCloudSave stored = save;
    stored.version = baseVersion + 1;
    _impl->Run("INSERT INTO saves (account, version, code, saved_at, level, money) VALUES (?, ?, ?, ?, ?, ?)",
               {account, stored.version, stored.code, stored.savedAt, std::int64_t{stored.level}, stored.money});
    _impl->Run("DELETE FROM saves WHERE account = ? AND version <= ?", {account, stored.version - kVersionsKept});
    return Uploaded{true, stored};
  });
}

bool SqliteCloudSaveStore::AddLinkCode(const cloud_secrets::Digest& codeHash, const std::string& account, const DateTime& now,
                                       const DateTime& expiresAt) {
  std::lock_guard lock(_impl->mutex);
  return _impl->Transaction([&] {
    // Codes past their time let no one in: they need not stay.
    _impl->Run("DELETE FROM link_codes WHERE expires_ticks <= ?", {now.UtcTicks()});
    _impl->Run("INSERT OR IGNORE INTO link_codes (hash, account, expires_ticks) VALUES (?, ?, ?)",
               {BytesOf(codeHash), account, expiresAt.UtcTicks()});
    return sqlite3_changes(_impl->db) == 1;
  });
}

std::optional<std::string> SqliteCloudSaveStore::Join(const cloud_secrets::Digest& codeHash, const DateTime& now, const CloudDevice& device) {
  std::lock_guard lock(_impl->mutex);
  return _impl->Transaction([&]() -> std::optional<std::string> {
    std::string account;
    {
      Statement query(_impl->db, "SELECT account FROM link_codes WHERE hash = ? AND used = 0 AND expires_ticks > ?",
                      {BytesOf(codeHash), now.UtcTicks()});
      if (!query.Step()) return std::nullopt;
      account = query.Text(0);
    }
    _impl->Run("UPDATE link_codes SET used = 1 WHERE hash = ?", {BytesOf(codeHash)});
    _impl->AddDevice(account, device);
    return account;
  });
}

}  // namespace kindling
