#include <gtest/gtest.h>

#include "core/auto_quality_chooser.hpp"
#include "core/level_manager.hpp"
#include "core/memory_manager.hpp"
#include "core/push_notification_manager.hpp"
#include "lifecycle_fixture.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/image.hpp"
#include "scenes/singleton_scene_builder.hpp"

namespace kindling {
namespace {

using testing::LifecycleTest;

// The app-wide scene as the game builds it, but with the remote settings still on their way.
class LoadSceneTest : public LifecycleTest {
 protected:
  void SetUp() override {
    LifecycleTest::SetUp();
    app.scenes.Register(kSingletonSceneName, [this](Scene& s) { BuildSingletonScene(s, app.scenes); });
    app.scenes.LoadNow(kSingletonSceneName);
    // Offline, the A/B manager raised the flag as it was made; here the test raises it.
    LoadScene::AbLoaded = false;
  }
  LoadScene& Screen() { return *LoadScene::instance; }
  float Fill() { return Screen().fillImage->fillAmount; }
  // Frames until "GamePlay" is active; -1 if not within `limit` seconds.
  double SecondsUntilGamePlay(double limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (app.scenes.ActiveName() == "GamePlay") return i / 60.0;
      Frames(1);
    }
    return -1;
  }
};

TEST_F(LoadSceneTest, WaitsForTheRemoteSettingsThenLoadsAndHoldsTheGameplaySceneTwoSecondsEach) {
  Seconds(3.0);
  EXPECT_EQ(app.scenes.ActiveName(), kSingletonSceneName);
  EXPECT_FALSE(Screen().IsLoading());
  EXPECT_GT(Fill(), 0.0f);

  LoadScene::AbLoaded = true;
  Seconds(1.9);
  EXPECT_FALSE(Screen().IsLoading());
  Seconds(0.2);
  EXPECT_TRUE(Screen().IsLoading());  // loaded in the background, activation held back
  const double waited = SecondsUntilGamePlay(5.0);
  EXPECT_NEAR(waited, 1.9, 0.05);
  // The 8-s bar of the first load is still filling, over the new level.
  EXPECT_LT(Fill(), 1.0f);
  EXPECT_TRUE(Screen().activeObject->IsOn());
  EXPECT_NE(GameManager::Instance, nullptr);
}

TEST_F(LoadSceneTest, WithTheRemoteSettingsInPlaceTheLevelIsUpAfterFourSecondsWhileTheBarStillFills) {
  LoadScene::AbLoaded = true;  // before the loading screen's first frame
  const double waited = SecondsUntilGamePlay(10.0);
  // 2 s before the load starts, 2 s with activation held back; the background load is done by then.
  EXPECT_NEAR(waited, 4.0, 0.05);
  EXPECT_GT(Fill(), 0.5f);
  EXPECT_LT(Fill(), 1.0f);
}

TEST_F(LoadSceneTest, ANextLevelShowsTheScreenWithATwoSecondBarUntilLevelActivationHidesIt) {
  LoadScene::AbLoaded = true;
  ASSERT_GE(SecondsUntilGamePlay(10.0), 0.0);
  Seconds(8.0);
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  Screen().DisableMe();
  EXPECT_FALSE(Screen().activeObject->IsOn());

  GameManager::Instance->NextLevel();
  Seconds(0.2);
  GameManager::Instance->NextLevel();  // pressed again while the next level loads
  EXPECT_TRUE(Screen().activeObject->IsOn());
  EXPECT_LT(Fill(), 0.2f);
  EXPECT_EQ(Data().CurrentProgressLevel(), 1);
  Seconds(0.8);
  EXPECT_GT(Fill(), 0.0f);
  EXPECT_LT(Fill(), 1.0f);
  Seconds(1.1);
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  EXPECT_EQ(app.scenes.ActiveName(), "GamePlay");
  EXPECT_LT(app.scenes.ActiveSceneFrames(), 120u);  // a fresh scene
  EXPECT_FALSE(Screen().IsLoading());
}

TEST_F(LoadSceneTest, TheAppWideObjectsAreKeptAndASecondCopyRemovesItself) {
  LoadScene* first = LoadScene::instance;
  MemoryManager* guard = MemoryManager::_instance;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(guard, nullptr);
  SceneObject& another = app.scenes.Active()->CreateObject("another");
  another.AddComponent<LoadScene>();
  another.AddComponent<MemoryManager>();
  LoadScene::AbLoaded = true;
  ASSERT_GE(SecondsUntilGamePlay(10.0), 0.0);
  EXPECT_EQ(LoadScene::instance, first);
  EXPECT_EQ(MemoryManager::_instance, guard);
  EXPECT_NE(DataManager::Instance, nullptr);
}

TEST_F(LoadSceneTest, LowMemorySavesWhenThereIsAGameAndAlwaysLowersTheQuality) {
  AutoQualityChooser& quality = *AutoQualityChooser::Instance;
  const int start = quality.qualityLevel;
  const std::size_t saves = store->SaveCount();
  app.LowMemory();  // no game manager yet
  EXPECT_EQ(quality.qualityLevel, start - 1);
  EXPECT_EQ(store->SaveCount(), saves);
  EXPECT_TRUE(Log::Contains("Device have low memory"));
  EXPECT_TRUE(Log::Contains("Reducing quality and releasing memory"));

  LoadScene::AbLoaded = true;
  ASSERT_GE(SecondsUntilGamePlay(10.0), 0.0);
  Frames(1);
  const std::size_t before = store->SaveCount();
  app.LowMemory();
  app.LowMemory();
  EXPECT_EQ(store->SaveCount(), before + 2);
  EXPECT_EQ(quality.qualityLevel, 0);  // never below the lowest step
}

TEST_F(LoadSceneTest, TheStartCounterCountsEachStart) {
  EXPECT_EQ(Preferences::Instance().session_count, 1);
  EXPECT_TRUE(Log::Contains("this is user session count 1"));
  app.scenes.Active()->CreateObject("again").AddComponent<PushNotificationManager>();
  Frames(1);
  EXPECT_EQ(Preferences::Instance().session_count, 2);
}

TEST_F(LoadSceneTest, LeavingAGameplaySceneEndsItsAnimationsAndSequences) {
  LoadScene::AbLoaded = true;
  onBuild = [](Scene& s, GameManager&) { s.CreateObject("LevelManager").AddComponent<LevelManager>(); };
  ASSERT_GE(SecondsUntilGamePlay(10.0), 0.0);
  Frames(1);
  ASSERT_NE(LevelManager::Instance, nullptr);
  double value = 0;
  app.tweens.Value(0, 1, 10.0f, [&value](double v) { value = v; });
  bool ran = false;
  LevelManager::Instance->StartSequence([](bool& flag) -> Sequence {
    co_await WaitFor(5.0);
    flag = true;
  }(ran));
  Seconds(1.0);
  const double seen = value;
  EXPECT_GT(seen, 0.0);
  app.scenes.LoadNow("GamePlay");
  EXPECT_EQ(app.tweens.RunningCount(), 0u);
  Seconds(6.0);
  EXPECT_DOUBLE_EQ(value, seen);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace kindling
