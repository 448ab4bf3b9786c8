#pragma once
#include <memory>
#include <string>

#include "server/cloud_save_store.hpp"

namespace kindling {

// The cloud saves in a PostgreSQL database (`postgresql://USER:PASSWORD@HOST:PORT/DATABASE`), so
// any number of servers can share them. An upload locks its account's row for its transaction,
// so two servers racing on one account cannot both win. The tables are made when missing.
// It holds a few connections, made on first use and again after one is lost; while the database is out of
// reach each call throws std::runtime_error. The address's password is never in a message.
class PostgresCloudSaveStore final : public CloudSaveStore {
 public:
  explicit PostgresCloudSaveStore(std::string address);
  ~PostgresCloudSaveStore() override;
  PostgresCloudSaveStore(const PostgresCloudSaveStore&) = delete;
  PostgresCloudSaveStore& operator=(const PostgresCloudSaveStore&) = delete;

  // The address with its password, if any, left out: safe to log.
  static std::string WithoutPassword(std::string_view address);

  void AddAccount(const std::string& account, const CloudDevice& device, const DateTime& now) override;
  std::vector<CloudDevice> Devices(const std::string& account) override;
  std::optional<StoredCloudSave> Latest(const std::string& account) override;
  Uploaded Upload(const std::string& account, std::int64_t baseVersion, const StoredCloudSave& save) override;
  bool AddLinkCode(const cloud_secrets::Digest& codeHash, const std::string& account, const DateTime& now,
                   const DateTime& expiresAt) override;
  std::optional<std::string> Join(const cloud_secrets::Digest& codeHash, const DateTime& now, const CloudDevice& device) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace kindling
