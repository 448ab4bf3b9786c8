#pragma once
#include "platform/services/storage_persistence.hpp"

namespace kindling::web {

// navigator.storage.persist() through the page's store (kindling-store.js).
class WebStoragePersistence final : public StoragePersistence {
 public:
  bool Kept() const override;
  void Ask() override;
};

}  // namespace kindling::web
