#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kindling {

class BackupShelf;

// One stored value: an int, a float or a text.
using StoredValue = std::variant<int, float, std::string>;

// Whether progress reaches the disk, for the player's notice and the driver's messages.
struct StoreHealth {
  bool canSave = true;          // false: the file could only be read, or there is none
  bool lastSaveFailed = false;  // the newest Save() did not reach the back end
  int failedSaves = 0;
  // Some or all of what was stored could not be read back on opening (a damaged file set
  // aside, an unreadable snapshot): the progress may be older than the player's, or gone.
  bool damagedOnOpen = false;
  std::vector<std::string> notes;  // what happened to the file on opening: repaired, set aside...
};

// The key-value settings store. Writes are visible to reads at once; Save() makes them durable.
// A read of a missing key, or of a key holding another type, gives the caller's default.
// A value under a key that ends in "Secret" is a credential of this device: dumps and reports
// of the store show that it is there, never what it is.
inline bool IsCredentialKey(std::string_view key) { return key.ends_with("Secret"); }

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // The value under `key` whatever its type; empty when there is none.
  virtual std::optional<StoredValue> Value(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Flush to the back end. Returns false (and logs) when that failed; the values stay readable.
  virtual bool Save() = 0;
  // Every key with its value, sorted by key (the automation state dump lists them).
  virtual std::vector<std::pair<std::string, StoredValue>> Entries() const = 0;
  virtual const StoreHealth& Health() const = 0;
  // The game found the progress it read damaged (a value it cannot use, a start that would
  // reset saved progress): from now on the store counts as damaged on opening.
  virtual void ReportDamage(std::string note) = 0;
  // The rolling backups kept beside the settings; null where this store keeps none.
  virtual BackupShelf* Backups() { return nullptr; }
  // A back end with more to tell than its keys shows it in `state` under this name.
  virtual const char* DescribedName() const { return nullptr; }
  virtual void Describe(nlohmann::json&) const {}
};

}  // namespace kindling
