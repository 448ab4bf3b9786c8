#pragma once
#include <string>

#include "platform/store/backup_shelf.hpp"
#include "platform/store/map_settings_store.hpp"

namespace kindling {

// The browser store: the whole store as one JSON snapshot in one IndexedDB item, read before the
// game started and written whole at Save(), one transaction each. Save() only starts the
// write; its health follows the transactions as they commit or fail, so a save the browser
// refused (a full quota) shows as failed and the next save writes the whole snapshot again.
// Without IndexedDB the settings stay in memory and nothing saves. The rolling backups are a
// second item, the storage key + ".backups", so a damaged snapshot leaves them whole.
class IndexedDbStore final : public MapSettingsStore {
 public:
  explicit IndexedDbStore(std::string storageKey);

  BackupShelf* Backups() override { return &_backups; }
  const StoreHealth& Health() const override;

  const char* DescribedName() const override { return "IndexedDbStore"; }
  void Describe(nlohmann::json& out) const override;

 protected:
  bool Persist(const PendingChanges& changes) override;

 private:
  class Shelf final : public MemoryBackupShelf {
   public:
    void Load(std::string itemKey);

   protected:
    bool Persist() override;

   private:
    std::string _itemKey;
  };

  std::string _storageKey;
  Shelf _backups;
  // What the snapshot's own health says, joined with how its transactions went.
  mutable StoreHealth _health;
};

}  // namespace kindling
