#include "server/postgres_cloud_save_store.hpp"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <variant>

#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

// Two servers starting at once on an empty database would race on CREATE TABLE; this lock
// (any fixed number of the game's own) makes them take turns.
constexpr const char* kSchema =
    "SELECT pg_advisory_xact_lock(46271302);"
    "CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, created TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS devices (id BIGSERIAL PRIMARY KEY, account TEXT NOT NULL REFERENCES accounts(id),"
    " salt BYTEA NOT NULL, hash BYTEA NOT NULL);"
    "CREATE INDEX IF NOT EXISTS devices_by_account ON devices (account);"
    "CREATE TABLE IF NOT EXISTS saves (account TEXT NOT NULL REFERENCES accounts(id), version BIGINT NOT NULL,"
    " code TEXT NOT NULL, saved_at TEXT NOT NULL, level INTEGER NOT NULL, money TEXT NOT NULL,"
    " PRIMARY KEY (account, version));"
    "CREATE TABLE IF NOT EXISTS link_codes (hash BYTEA PRIMARY KEY, account TEXT NOT NULL REFERENCES accounts(id),"
    " expires_ticks BIGINT NOT NULL, used BOOLEAN NOT NULL DEFAULT FALSE);";

using Value = std::variant<std::int64_t, std::string, cloud_secrets::Bytes>;

cloud_secrets::Bytes BytesOf(const cloud_secrets::Digest& digest) { return {digest.begin(), digest.end()}; }

std::string PercentDecoded(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int byte = 0;
    if (text[i] == '%' && i + 2 < text.size() &&
        std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16).ptr == text.data() + i + 3) {
      plain += static_cast<char>(byte);
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

// The address cut into what may be shown and the passwords it holds (as written and decoded).
struct AddressParts {
  std::string shown;
  std::vector<std::string> passwords;
};

AddressParts SplitAddress(std::string_view address) {
  AddressParts parts;
  const std::size_t scheme = address.find("://");
  const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
  const std::size_t query = address.find('?', start);
  const std::size_t authorityEnd = std::min(address.find('/', start), query);
  const std::string_view authority = address.substr(start, authorityEnd == std::string_view::npos ? std::string_view::npos : authorityEnd - start);
  std::string_view rest = authorityEnd == std::string_view::npos ? std::string_view() : address.substr(authorityEnd);
  parts.shown = std::string(address.substr(0, start));
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    const std::string_view user = authority.substr(0, at);
    const std::size_t colon = user.find(':');
    parts.shown += std::string(user.substr(0, colon));
    if (colon != std::string_view::npos) parts.passwords.emplace_back(user.substr(colon + 1));
    parts.shown += std::string(authority.substr(at));
  } else {
    parts.shown += std::string(authority);
  }
  const std::size_t mark = rest.find('?');
  parts.shown += std::string(rest.substr(0, mark));
  if (mark != std::string_view::npos) {
    std::string kept;
    std::string_view params = rest.substr(mark + 1);
    while (!params.empty()) {
      const std::size_t amp = params.find('&');
      const std::string_view param = params.substr(0, amp);
      if (param.starts_with("password=")) {
        parts.passwords.emplace_back(param.substr(9));
      } else {
        kept += (kept.empty() ? "?" : "&") + std::string(param);
      }
      params = amp == std::string_view::npos ? std::string_view() : params.substr(amp + 1);
    }
    parts.shown += kept;
  }
  const std::size_t written = parts.passwords.size();
  for (std::size_t i = 0; i < written; ++i) parts.passwords.push_back(PercentDecoded(parts.passwords[i]));
  std::erase(parts.passwords, std::string());
  return parts;
}

// One result, cleared when it goes.
class Result {
 public:
  explicit Result(PGresult* result) : _result(result) {}
  ~Result() { PQclear(_result); }
  Result(Result&& other) noexcept : _result(std::exchange(other._result, nullptr)) {}
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  Result& operator=(Result&& other) noexcept {
    std::swap(_result, other._result);
    return *this;
  }

  bool Done() const {
    const ExecStatusType status = PQresultStatus(_result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  }
  const char* Error() const { return _result ? PQresultErrorMessage(_result) : nullptr; }
  int Rows() const { return PQntuples(_result); }
  std::string Text(int row, int column) const {
    return {PQgetvalue(_result, row, column), static_cast<std::size_t>(PQgetlength(_result, row, column))};
  }
  std::int64_t Number(int row, int column) const {
    std::int64_t number = 0;
    const std::string text = Text(row, column);
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
  }
  cloud_secrets::Bytes Bytes(int row, int column) const {
    std::size_t size = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(_result, row, column)), &size);
    if (!bytes) throw std::runtime_error("the save database gave bytes that do not read");
    cloud_secrets::Bytes copy(bytes, bytes + size);
    PQfreemem(bytes);
    return copy;
  }
  // How many rows the command changed.
  int Changed() const { return std::atoi(PQcmdTuples(_result)); }

 private:
  PGresult* _result;
};

}  // namespace

// One connection to the database and the calls made on it, by one thread at a time.
struct Connection {
  const std::string& address;
  const AddressParts& parts;
  std::atomic<bool>& schemaMade;
  PGconn* connection = nullptr;

  ~Connection() { PQfinish(connection); }

  [[noreturn]] void Fail(std::string_view what, const char* message) const {
    std::string text = std::string(what) + " (" + parts.shown + "): " + (message && *message ? message : "unknown error");
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (const std::string& password : parts.passwords) {
      for (std::size_t at = text.find(password); at != std::string::npos; at = text.find(password, at)) {
        text.replace(at, password.size(), "***");
      }
    }
    throw std::runtime_error(text);
  }

  bool Connected() const { return connection && PQstatus(connection) == CONNECTION_OK; }

  void Connect() {
    if (Connected()) return;
    PQfinish(connection);
    // The address's own settings win over these: the whole address, as dbname, comes last.
    const char* keys[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* values[] = {"5", "kindling-serve", address.c_str(), nullptr};
    connection = PQconnectdbParams(keys, values, 1);
    if (!connection) throw std::runtime_error("the save database could not be reached: out of memory");
    if (PQstatus(connection) != CONNECTION_OK) Fail("the save database could not be reached", PQerrorMessage(connection));
    // "already exists, skipping" and the like are not for the server's log.
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    if (!schemaMade) {
      // Several statements in one call run as one transaction, the lock's scope.
      const Result made(PQexec(connection, kSchema));
      if (!made.Done()) Fail("the save database's tables could not be made", made.Error());
      schemaMade = true;
    }
  }

  // One statement, its values sent apart from its text ($1, $2, ...): bytes as bytes, the rest as text.
  Result Run(const char* sql, const std::vector<Value>& values = {}) {
    std::vector<std::string> texts(values.size());
    std::vector<const char*> pointers(values.size());
    std::vector<int> lengths(values.size()), formats(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
        texts[i] = std::to_string(*number);
      } else if (const auto* text = std::get_if<std::string>(&values[i])) {
        texts[i] = *text;
      } else {
        const auto& bytes = std::get<cloud_secrets::Bytes>(values[i]);
        texts[i].assign(bytes.begin(), bytes.end());
        formats[i] = 1;
      }
      pointers[i] = texts[i].data();
      lengths[i] = static_cast<int>(texts[i].size());
    }
    Result result(PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr, pointers.data(), lengths.data(),
                               formats.data(), 0));
    if (!result.Done()) Fail("the save database refused a call", result.Error() ? result.Error() : PQerrorMessage(connection));
    return result;
  }

  // `work` inside one transaction: all of it or, when it throws, none. A connection found
  // lost at the start (nothing sent yet) is made again once.
  template <typename Work>
  auto Transaction(Work work) {
    Connect();
    Result begun(PQexec(connection, "BEGIN"));
    if (!begun.Done() && !Connected()) {
      Connect();
      begun = Result(PQexec(connection, "BEGIN"));
    }
    if (!begun.Done()) Fail("the save database refused a call", begun.Error() ? begun.Error() : PQerrorMessage(connection));
    try {
      auto result = work();
      Run("COMMIT");
      return result;
    } catch (...) {
      if (Connected()) PQclear(PQexec(connection, "ROLLBACK"));
      throw;
    }
  }

  std::optional<StoredCloudSave> Latest(const std::string& account) {
    const Result query = Run("SELECT version, code, saved_at, level, money FROM saves WHERE account = $1 ORDER BY version DESC LIMIT 1",
                             {account});
    if (query.Rows() == 0) return std::nullopt;
    return StoredCloudSave{query.Number(0, 0), query.Text(0, 1), query.Text(0, 2), static_cast<int>(query.Number(0, 3)), query.Text(0, 4)};
  }

  void AddDevice(const std::string& account, const CloudDevice& device) {
    Run("INSERT INTO devices (account, salt, hash) VALUES ($1, $2, $3)", {account, device.salt, BytesOf(device.hash)});
  }
};

struct PostgresCloudSaveStore::Impl {
  // Calls beyond this many at once wait for a connection to come free.
  static constexpr std::size_t kConnections = 4;

  std::string address;
  AddressParts parts;
  std::atomic<bool> schemaMade{false};
  std::mutex mutex;
  std::condition_variable freed;
  std::vector<std::unique_ptr<Connection>> idle;
  std::size_t made = 0;

  // `work(connection)` inside one transaction on a connection of its own.
  template <typename Work>
  auto Transaction(Work work) {
    std::unique_ptr<Connection> taken;
    {
      std::unique_lock lock(mutex);
      freed.wait(lock, [&] { return !idle.empty() || made < kConnections; });
      if (idle.empty()) {
        ++made;
        taken.reset(new Connection{address, parts, schemaMade});
      } else {
        taken = std::move(idle.back());
        idle.pop_back();
      }
    }
    struct GiveBack {
      Impl& impl;
      std::unique_ptr<Connection>& connection;
      ~GiveBack() {
        {
          std::lock_guard lock(impl.mutex);
          impl.idle.push_back(std::move(connection));
        }
        impl.freed.notify_one();
      }
    } giveBack{*this, taken};
    Connection& db = *taken;
    return db.Transaction([&] { return work(db); });
  }
};

PostgresCloudSaveStore::PostgresCloudSaveStore(std::string address) : _impl(std::make_unique<Impl>()) {
  _impl->parts = SplitAddress(address);
  _impl->address = std::move(address);
}

PostgresCloudSaveStore::~PostgresCloudSaveStore() = default;

std::string PostgresCloudSaveStore::WithoutPassword(std::string_view address) { return SplitAddress(address).shown; }

void PostgresCloudSaveStore::AddAccount(const std::string& account, const CloudDevice& device, const DateTime& now) {
  _impl->Transaction([&](Connection& db) {
    db.Run("INSERT INTO accounts (id, created) VALUES ($1, $2)", {account, FormatRoundTrip(now)});
    db.AddDevice(account, device);
    return true;
  });
}

std::vector<CloudDevice> PostgresCloudSaveStore::Devices(const std::string& account) {
  return _impl->Transaction([&](Connection& db) {
    const Result query = db.Run("SELECT salt, hash FROM devices WHERE account = $1 ORDER BY id", {account});
    std::vector<CloudDevice> devices;
    for (int row = 0; row < query.Rows(); ++row) {
      CloudDevice device{query.Bytes(row, 0), {}};
      const cloud_secrets::Bytes hash = query.Bytes(row, 1);
      if (hash.size() != device.hash.size()) continue;  // not a key this server wrote
      std::copy(hash.begin(), hash.end(), device.hash.begin());
      devices.push_back(std::move(device));
    }
    return devices;
  });
}

std::optional<StoredCloudSave> PostgresCloudSaveStore::Latest(const std::string& account) {
  return _impl->Transaction([&](Connection& db) { return db.Latest(account); });
}

CloudSaveStore::Uploaded PostgresCloudSaveStore::Upload(const std::string& account, std::int64_t baseVersion,
                                                        const StoredCloudSave& save) {
  return _impl->Transaction([&](Connection& db) {
    // The account's row is held until this transaction ends: a racing upload waits here and then
    // reads the version this one wrote.
    db.Run("SELECT id FROM accounts WHERE id = $1 FOR UPDATE", {account});
    const std::optional<StoredCloudSave> newest = db.Latest(account);
    if (newest.value_or(StoredCloudSave{}).version != baseVersion) return Uploaded{false, newest.value_or(StoredCloudSave{})};
    StoredCloudSave stored = save;
    stored.version = baseVersion + 1;
    db.Run("INSERT INTO saves (account, version, code, saved_at, level, money) VALUES ($1, $2, $3, $4, $5, $6)",
               {account, stored.version, stored.code, stored.savedAt, std::int64_t{stored.level}, stored.money});
    db.Run("DELETE FROM saves WHERE account = $1 AND version <= $2", {account, stored.version - kVersionsKept});
    return Uploaded{true, stored};
  });
}

bool PostgresCloudSaveStore::AddLinkCode(const cloud_secrets::Digest& codeHash, const std::string& account, const DateTime& now,
                                         const DateTime& expiresAt) {
  return _impl->Transaction([&](Connection& db) {
    // Codes past their time let no one in: they need not stay.
    db.Run("DELETE FROM link_codes WHERE expires_ticks <= $1", {now.UtcTicks()});
    return db.Run("INSERT INTO link_codes (hash, account, expires_ticks) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
                      {BytesOf(codeHash), account, expiresAt.UtcTicks()})
               .Changed() == 1;
  });
}

std::optional<std::string> PostgresCloudSaveStore::Join(const cloud_secrets::Digest& codeHash, const DateTime& now,
                                                        const CloudDevice& device) {
  return _impl->Transaction([&](Connection& db) -> std::optional<std::string> {
    // Using the code up and reading its account in one statement: of two joins racing on one code, one gets it.
    const Result used = db.Run("UPDATE link_codes SET used = TRUE WHERE hash = $1 AND NOT used AND expires_ticks > $2 RETURNING account",
                                   {BytesOf(codeHash), now.UtcTicks()});
    if (used.Rows() == 0) return std::nullopt;
    std::string account = used.Text(0, 0);
    db.AddDevice(account, device);
    return account;
  });
}

}  // namespace kindling
