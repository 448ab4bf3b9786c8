#include "server/open_cloud_save_store.hpp"

#include <stdexcept>

#include "server/postgres_cloud_save_store.hpp"
#include "server/sqlite_cloud_save_store.hpp"

namespace kindling {
namespace {

bool IsPostgres(std::string_view address) { return address.starts_with("postgresql://") || address.starts_with("postgres://"); }

std::filesystem::path SqliteFile(std::string_view address, const std::filesystem::path& dataDir) {
  if (address.empty()) return dataDir / "saves.sqlite";
  if (address.starts_with("sqlite:") && address.size() > 7) return std::filesystem::path(address.substr(7));
  throw std::invalid_argument("saves go to sqlite:PATH or postgresql://USER@HOST:PORT/DATABASE, not " +
                              PostgresCloudSaveStore::WithoutPassword(address));
}

}  // namespace

std::unique_ptr<CloudSaveStore> OpenCloudSaveStore(std::string_view address, const std::filesystem::path& dataDir) {
  if (IsPostgres(address)) return std::make_unique<PostgresCloudSaveStore>(std::string(address));
  return std::make_unique<SqliteCloudSaveStore>(SqliteFile(address, dataDir));
}

std::string CloudSavePlace(std::string_view address, const std::filesystem::path& dataDir) {
  if (IsPostgres(address)) return PostgresCloudSaveStore::WithoutPassword(address);
  return SqliteFile(address, dataDir).string();
}

}  // namespace kindling
