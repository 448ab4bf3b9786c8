#pragma once
#include <filesystem>
#include <memory>

#include "server/cloud_save_store.hpp"

namespace kindling {

// The cloud saves in one SQLite file (DIR/saves.sqlite by default). Several stores, in one
// process or several, may open the same file: writes take the file's write lock for their
// whole transaction, so two racing uploads on one account cannot both win.
class SqliteCloudSaveStore final : public CloudSaveStore {
 public:
  // Opens (or makes) the file; throws std::runtime_error when it cannot.
  explicit SqliteCloudSaveStore(const std::filesystem::path& file);
  ~SqliteCloudSaveStore() override;
  SqliteCloudSaveStore(const SqliteCloudSaveStore&) = delete;
  SqliteCloudSaveStore& operator=(const SqliteCloudSaveStore&) = delete;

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
