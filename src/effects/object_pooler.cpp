/*
 * Keeps a stock of switched-off copies for each template and lends them out by item index.
 * `itemsToPool`, `pooledObjectsList` and `positions` run in step, so one index reaches an item's
 * template, its copies and its last used slot. OnCreated fills the last two from the first, and
 * AddObject appends to all three. Nothing is handed back by a call: a copy is free again as soon
 * as it is no longer on in the scene.
 */
#include "effects/object_pooler.hpp"

#include <nlohmann/json.hpp>

#include "platform/scene/scene_object.hpp"

namespace kindling {

void ObjectPooler::OnCreated() {
  if (!SharedInstance) SharedInstance = this;
  pooledObjectsList.clear();
  positions.clear();
  for (std::size_t i = 0; i < itemsToPool.size(); ++i) Build(i);
}

void ObjectPooler::OnDestroyed() {
  if (SharedInstance == this) SharedInstance = nullptr;
}

SceneObject& ObjectPooler::MakeCopy(std::size_t item) {
  SceneObject& copy = Copy(itemsToPool[item].objectToPool, Object());
  copy.SwitchOff();
  return copy;
}

// Appends instead of writing at `item`, so it must run once per item in index order, or the lists
// fall out of step.
void ObjectPooler::Build(std::size_t item) {
  std::vector<SceneObject*> copies;
  copies.reserve(static_cast<std::size_t>(itemsToPool[item].amountToPool));
  for (int i = 0; i < itemsToPool[item].amountToPool; ++i) copies.push_back(&MakeCopy(item));
  pooledObjectsList.push_back(std::move(copies));
  positions.push_back(0);
}

SceneObject* ObjectPooler::GetPooledObject(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= pooledObjectsList.size()) return nullptr;
  const auto item = static_cast<std::size_t>(index);
  std::vector<SceneObject*>& copies = pooledObjectsList[item];
  const std::size_t n = copies.size();
  // Every slot once, starting after the last one handed out and ending with it, so a copy
  // that came back there is found too.
  for (std::size_t k = 1; k <= n; ++k) {
    // With three copies and position 0 the search looks at slots 1, 2, then 0.
    const std::size_t slot = (static_cast<std::size_t>(positions[item]) + k) % n;
    if (!copies[slot]->IsOnInScene()) {
      positions[item] = static_cast<int>(slot);
      return copies[slot];
    }
  }
  if (!itemsToPool[item].shouldExpand) return nullptr;
  SceneObject& grown = MakeCopy(item);
  // The position stays put: with two copies and position 1, the grown copy takes slot 2, which is
  // where the next search starts.
  copies.push_back(&grown);
  return &grown;
}

int ObjectPooler::AddObject(ObjectTemplate from, int amount, bool expand) {
  const int index = static_cast<int>(itemsToPool.size());
  itemsToPool.emplace_back(std::move(from), amount, expand);
  Build(itemsToPool.size() - 1);
  return index;
}

// Hands out the live list, so don't keep the reference: growing can move its elements and
// AddObject can move the list itself.
const std::vector<SceneObject*>& ObjectPooler::GetAllPooledObjects(int index) const {
  static const std::vector<SceneObject*> kNone;
  if (index < 0 || static_cast<std::size_t>(index) >= pooledObjectsList.size()) return kNone;
  return pooledObjectsList[static_cast<std::size_t>(index)];
}

void ObjectPooler::Describe(nlohmann::json& out) const {
  nlohmann::json counts = nlohmann::json::array();
  for (const auto& copies : pooledObjectsList) counts.push_back(copies.size());
  out["pooled"] = std::move(counts);
  out["positions"] = positions;
}

}  // namespace kindling
