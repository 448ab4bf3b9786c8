#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/settings_store.hpp"

namespace kindling {

// What changed since the last successful Save(): a key with a value was set, a key with none
// was deleted. `clearAll` means DeleteAll() ran first, so everything not listed is gone.
struct PendingChanges {
  bool clearAll = false;
  std::map<std::string, std::optional<StoredValue>, std::less<>> keys;

  bool Empty() const { return !clearAll && keys.empty(); }
};

// The in-memory map every back end shares: it owns the type rules and remembers what changed,
// so a back end only has to make those changes durable in Persist().
class MapSettingsStore : public SettingsStore {
 public:
  int GetInt(std::string_view key, int fallback = 0) const override;
  float GetFloat(std::string_view key, float fallback = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  std::optional<StoredValue> Value(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Hands the changes to Persist(); they are forgotten only once it succeeded, so a failed
  // save is retried whole by the next one.
  bool Save() final;
  std::vector<std::pair<std::string, StoredValue>> Entries() const override;
  const StoreHealth& Health() const override { return _health; }
  void ReportDamage(std::string note) override;

 protected:
  // Makes `changes` durable. Returns false (after logging) when it could not.
  virtual bool Persist(const PendingChanges& changes) = 0;
  // Puts a value read from the back end in place without counting it as a change.
  void LoadValue(std::string key, StoredValue value);
  const PendingChanges& Pending() const { return _pending; }
  // Back ends report here what the player and the driver should hear about.
  StoreHealth& MutableHealth() { return _health; }

 private:
  template <typename T>
  void Set(std::string_view key, T value);

  std::map<std::string, StoredValue, std::less<>> _values;
  PendingChanges _pending;
  // The entries of changes already persisted, kept by key to carry the next change of that key
  // without allocating: a progress save changes the same few keys each time.
  std::map<std::string, std::optional<StoredValue>, std::less<>> _persisted;
  StoreHealth _health;
};

}  // namespace kindling
