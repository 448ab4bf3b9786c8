#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/object_template.hpp"

namespace kindling {

class SceneObject;

struct ObjectPoolItem {
  ObjectPoolItem() = default;
  // A pool holds at least two copies.
  ObjectPoolItem(ObjectTemplate from, int amount, bool expand = true)
      : objectToPool(std::move(from)), amountToPool(amount > 2 ? amount : 2), shouldExpand(expand) {}

  ObjectTemplate objectToPool;
  int amountToPool = 2;
  bool shouldExpand = true;
};

// Copies of templates made up front, switched off, handed out when free.
class ObjectPooler : public Component {
 public:
  static inline ObjectPooler* SharedInstance = nullptr;

  void OnCreated() override;
  void OnDestroyed() override;

  // A switched-off copy of item `index` (the caller switches it on), a new one when all are out
  // and the item may grow, else null.
  SceneObject* GetPooledObject(int index);
  int AddObject(ObjectTemplate from, int amount, bool expand);
  const std::vector<SceneObject*>& GetAllPooledObjects(int index) const;

  const char* DescribedName() const override { return "ObjectPooler"; }
  void Describe(nlohmann::json& out) const override;

  std::vector<ObjectPoolItem> itemsToPool;
  std::vector<std::vector<SceneObject*>> pooledObjectsList;
  std::vector<int> positions;  // the slot handed out last, per item

 private:
  void Build(std::size_t item);
  SceneObject& MakeCopy(std::size_t item);
};

}  // namespace kindling
