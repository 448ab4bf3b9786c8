/*
 * Tests a pool that copies a template and hands out switched-off copies. GetPooledObject returns a
 * free copy still off: the caller switches it on to take it and off to give it back, so the order
 * of those calls decides each result. Pool loads a scene with one item, which is index 0
 * throughout.
 */
#include <gtest/gtest.h>

#include "effects/object_pooler.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling::testing {
namespace {

class ObjectPoolerTest : public ::testing::Test {
 protected:
  ObjectPooler& Pool(int amount, bool expand) {
    app.scenes.Register("Pool", [&](Scene& s) {
      pool = &s.CreateObject("ObjectPooler").AddComponent<ObjectPooler>();
      pool->itemsToPool.emplace_back(ObjectTemplate{"Copy", [](SceneObject&) {}}, amount, expand);
    });
    app.scenes.LoadNow("Pool");
    return *pool;
  }

  App app;
  ObjectPooler* pool = nullptr;
};

TEST_F(ObjectPoolerTest, HoldsAtLeastTwoCopiesAndHandsOutOnlyFreeOnes) {
  for (int amount : {0, 1}) {
    SCOPED_TRACE(amount);
    EXPECT_EQ(Pool(amount, false).GetAllPooledObjects(0).size(), 2u);
  }
  ObjectPooler& fixed = Pool(2, false);
  fixed.GetPooledObject(0)->SwitchOn();
  fixed.GetPooledObject(0)->SwitchOn();
  EXPECT_EQ(fixed.GetPooledObject(0), nullptr);
  EXPECT_EQ(fixed.GetAllPooledObjects(0).size(), 2u);
  // Only one item was registered, so index 7 names no pool and the answer is null.
  EXPECT_EQ(fixed.GetPooledObject(7), nullptr);
}

TEST_F(ObjectPoolerTest, ACopyBackInTheSlotHandedOutLastIsFoundAgain) {
  ObjectPooler& pooled = Pool(3, false);
  SceneObject* first = pooled.GetPooledObject(0);
  first->SwitchOn();
  SceneObject* second = pooled.GetPooledObject(0);
  second->SwitchOn();
  pooled.GetPooledObject(0)->SwitchOn();
  // Everything is out; the last one handed out comes back and is the only free copy.
  SceneObject* last = pooled.GetAllPooledObjects(0)[static_cast<std::size_t>(pooled.positions[0])];
  last->SwitchOff();
  EXPECT_EQ(pooled.GetPooledObject(0), last);

  ObjectPooler& growing = Pool(2, true);
  growing.GetPooledObject(0)->SwitchOn();
  growing.GetPooledObject(0)->SwitchOn();
  // With expansion on, a request while both copies are out adds a third.
  SceneObject* grown = growing.GetPooledObject(0);
  ASSERT_NE(grown, nullptr);
  EXPECT_FALSE(grown->IsOn());
  EXPECT_EQ(growing.GetAllPooledObjects(0).size(), 3u);
}

}  // namespace
}  // namespace kindling::testing
