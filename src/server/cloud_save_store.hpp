#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/time/date_time.hpp"
#include "server/cloud_secrets.hpp"

namespace kindling {

// One device's key to an account: the salted hash of its secret (the secret itself is never kept).
struct CloudDevice {
  cloud_secrets::Bytes salt;
  cloud_secrets::Digest hash{};
};

// One version of an account's save: the game's save code as uploaded, with what the game shows
// of it before choosing (its level and money, the money as the code holds it).
struct StoredCloudSave {
  std::int64_t version = 0;
  std::string code;
  std::string savedAt;  // round-trip text of the server's time of the upload
  int level = 0;
  std::string money;
};

// Where the server keeps cloud accounts, their devices' keys, their saves' last versions and the
// link codes that let another device in. Every call is one transaction of its own, so servers
// sharing one store stay consistent. Failures of the store throw std::runtime_error (without any
// secret or code in the message).
class CloudSaveStore {
 public:
  static constexpr int kVersionsKept = 5;

  virtual ~CloudSaveStore() = default;

  virtual void AddAccount(const std::string& account, const CloudDevice& device, const DateTime& now) = 0;
  // The keys of every device of the account; none when there is no such account.
  virtual std::vector<CloudDevice> Devices(const std::string& account) = 0;

  // The account's newest save; none before its first upload.
  virtual std::optional<StoredCloudSave> Latest(const std::string& account) = 0;
  struct Uploaded {
    bool stored = false;
    // Stored: the new version. Not: the account's newest (version 0 when it has none).
    StoredCloudSave current;
  };
  // Stores `save` as version baseVersion + 1 only when baseVersion is the account's newest
  // (0 when it has none), checked inside the transaction that writes it; the versions older than
  // the last kVersionsKept go. `save.version` is not read.
  virtual Uploaded Upload(const std::string& account, std::int64_t baseVersion, const StoredCloudSave& save) = 0;

  // Link codes are kept as their hash, usable until `expiresAt`, once; those expired by `now` go.
  // False (nothing kept) when that code is still held for someone: pick another.
  virtual bool AddLinkCode(const cloud_secrets::Digest& codeHash, const std::string& account, const DateTime& now,
                           const DateTime& expiresAt) = 0;
  // Uses up the code (when it is known, unused and not expired at `now`) and adds `device` to its
  // account, in one transaction; the account's id, or none when the code lets no one in.
  virtual std::optional<std::string> Join(const cloud_secrets::Digest& codeHash, const DateTime& now, const CloudDevice& device) = 0;
};

}  // namespace kindling
