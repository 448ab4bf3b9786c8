#pragma once
#include <string>

#include "platform/store/map_settings_store.hpp"

namespace kindling {

// The browser store: the whole store as one JSON snapshot under one local-storage item, read at
// construction and written whole at Save(). Without local storage (node, blocked cookies) it
// keeps the settings in memory and says so in the log; its saves then fail.
class WebLocalStorageStore final : public MapSettingsStore {
 public:
  explicit WebLocalStorageStore(std::string storageKey);

  const std::string& StorageKey() const { return _storageKey; }
  bool IsPersistent() const { return _persistent; }

 protected:
  bool Persist(const PendingChanges& changes) override;

 private:
  std::string _storageKey;
  bool _persistent = false;
};

}  // namespace kindling
