#pragma once
#include <string>

#include "platform/store/backup_shelf.hpp"
#include "platform/store/map_settings_store.hpp"

namespace kindling {

// The browser store: the whole store as one JSON snapshot under one local-storage item, read at
// construction and written whole at Save(). Without local storage (node, blocked cookies) it
// keeps the settings in memory and says so in the log; its saves then fail. The rolling backups
// are a second item, the storage key + ".backups", so a damaged snapshot leaves them whole.
class WebLocalStorageStore final : public MapSettingsStore {
 public:
  explicit WebLocalStorageStore(std::string storageKey);

  BackupShelf* Backups() override { return &_backups; }

  const std::string& StorageKey() const { return _storageKey; }
  bool IsPersistent() const { return _persistent; }

 protected:
  bool Persist(const PendingChanges& changes) override;

 private:
  class Shelf final : public MemoryBackupShelf {
   public:
    void Load(std::string itemKey, bool persistent);

   protected:
    bool Persist() override;

   private:
    std::string _itemKey;
    bool _persistent = false;
  };

  std::string _storageKey;
  Shelf _backups;
  bool _persistent = false;
};

}  // namespace kindling
