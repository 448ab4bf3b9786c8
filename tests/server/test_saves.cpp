#include "test_saves.hpp"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "../platform/temp_dir.hpp"
#include "server/cloud_secrets.hpp"
#include "server/postgres_cloud_save_store.hpp"
#include "server/sqlite_cloud_save_store.hpp"

namespace kindling::testing {
namespace {

class SqliteTestSaves final : public TestSaves {
 public:
  std::unique_ptr<CloudSaveStore> Open() override { return std::make_unique<SqliteCloudSaveStore>(File()); }
  std::string Address() const override { return "sqlite:" + File().string(); }

  std::string Everything() override {
    sqlite3* db = nullptr;
    sqlite3_open(File().string().c_str(), &db);
    std::string rows;
    for (const char* query : {"SELECT id, created FROM accounts ORDER BY id",
                              "SELECT id, account, hex(salt), hex(hash) FROM devices ORDER BY id",
                              "SELECT account, version, code, saved_at, level, money FROM saves ORDER BY account, version",
                              "SELECT hex(hash), account, expires_ticks, used FROM link_codes ORDER BY hash"}) {
      sqlite3_exec(
          db, query,
          [](void* out, int columns, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            for (int i = 0; i < columns; ++i) text += std::string(values[i] ? values[i] : "NULL") + "|";
            text += "\n";
            return 0;
          },
          &rows, nullptr);
      rows += "--\n";
    }
    sqlite3_close(db);
    return rows;
  }

 private:
  std::filesystem::path File() const { return _dir.Path() / "saves.sqlite"; }
  TempDir _dir;
};

class PostgresTestSaves final : public TestSaves {
 public:
  explicit PostgresTestSaves(std::string base) : _base(std::move(base)), _schema("test_" + cloud_secrets::NewAccountId()) {
    Exec("CREATE SCHEMA " + _schema);
  }
  ~PostgresTestSaves() override {
    try {
      Exec("DROP SCHEMA " + _schema + " CASCADE");
    } catch (const std::exception&) {
    }
  }

  std::unique_ptr<CloudSaveStore> Open() override { return std::make_unique<PostgresCloudSaveStore>(Address()); }
  std::string Address() const override {
    return _base + (_base.find('?') == std::string::npos ? "?" : "&") + "options=-c%20search_path%3D" + _schema;
  }

  std::string Everything() override {
    std::string rows;
    for (const char* query : {"SELECT id, created FROM accounts ORDER BY id",
                              "SELECT id, account, encode(salt, 'hex'), encode(hash, 'hex') FROM devices ORDER BY id",
                              "SELECT account, version, code, saved_at, level, money FROM saves ORDER BY account, version",
                              "SELECT encode(hash, 'hex'), account, expires_ticks, used FROM link_codes ORDER BY hash"}) {
      PGconn* db = PQconnectdb(_base.c_str());
      PQclear(PQexec(db, ("SET search_path TO " + _schema).c_str()));
      PGresult* result = PQexec(db, query);
      for (int row = 0; row < PQntuples(result); ++row) {
        for (int column = 0; column < PQnfields(result); ++column) {
          rows += std::string(PQgetisnull(result, row, column) ? "NULL" : PQgetvalue(result, row, column)) + "|";
        }
        rows += "\n";
      }
      // A table not made yet reads as empty, as in SQLite.
      PQclear(result);
      PQfinish(db);
      rows += "--\n";
    }
    return rows;
  }

  // Runs `sql` on a connection of its own; throws when it fails.
  void Exec(const std::string& sql) {
    PGconn* db = PQconnectdb(_base.c_str());
    PQsetNoticeProcessor(db, [](void*, const char*) {}, nullptr);
    PGresult* result = PQexec(db, sql.c_str());
    const bool done = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    const std::string error = PQerrorMessage(db);
    PQclear(result);
    PQfinish(db);
    if (!done) throw std::runtime_error(sql + ": " + error);
  }

 private:
  std::string _base;
  std::string _schema;
};

}  // namespace

std::unique_ptr<TestSaves> MakeTestSaves(std::string_view kind) {
  if (kind == "sqlite") return std::make_unique<SqliteTestSaves>();
  const char* address = std::getenv("KINDLING_POSTGRES");
  if (!address || !*address) return nullptr;
  return std::make_unique<PostgresTestSaves>(address);
}

}  // namespace kindling::testing
