/*
 * Checks two timed screen effects, a burst of flying coins and a typewriter label, by building a
 * small scene for each and stepping simulated frames. The fixture turns vibration on in the store
 * and empties the shared recorder before a test loads its scene. Each test then compares state
 * just before and after the moments when something is due.
 */
#include <gtest/gtest.h>

#include "core/settings_script.hpp"
#include "core/vibration_manager.hpp"
#include "platform/audio/haptics.hpp"
#include "platform/audio/recording_haptics.hpp"
#include "platform/widgets/text.hpp"
#include "screen_fixture.hpp"
#include "ui/coin_movement.hpp"
#include "ui/coins_move.hpp"
#include "ui/ui_text_type_writer.hpp"

namespace kindling::testing {
namespace {

class ScreenEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Store().SetInt(SettingsScript::kVibrationKey, 1);
    Haptics::DefaultRecorder().Clear();
    // With no current haptics set, pulses land in the default recorder, which the coin test reads
    // back.
    Haptics::SetCurrent(nullptr);
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame before the cast truncates: 0.45 s gives 27 frames.
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) app.Frame(1.0 / 60.0);
  }
  App app;
};

TEST_F(ScreenEffects, CoinsFlyToTheirTargetAndBuzzOnceOnArrival) {
  CoinMovement* burst = nullptr;
  std::vector<CoinsMove*> coins;
  app.scenes.Register("Coins", [&](Scene& s) {
    s.CreateObject("vibrationManager").AddComponent<vibrationManager>();
    SceneObject& group = s.CreateObject("burst");
    SceneObject& target = s.CreateObject("target", &group);
    target.transform.SetLocalPosition({0, 300, 0});
    burst = &group.AddComponent<CoinMovement>();
    for (int i = 0; i < 2; ++i) {
      SceneObject& coin = s.CreateObject("coin" + std::to_string(i), &group);
      auto& move = coin.AddComponent<CoinsMove>();
      move.destination = &target;
      burst->coins.push_back(&move);
      coins.push_back(&move);
    }
    // Built switched off, so the burst starts at the SwitchOn below, once its coins and targets
    // are wired.
    group.SwitchOff();
  });
  app.scenes.LoadNow("Coins");
  burst->Object().SwitchOn();
  EXPECT_FLOAT_EQ(coins[0]->moveSpeed, 500.0f);
  EXPECT_FLOAT_EQ(coins[1]->moveSpeed, 550.0f);

  Seconds(1.0);  // 300 units at 500 a second, after the pop-up
  int vibrations = 0;
  for (const auto& pulse : Haptics::DefaultRecorder().Recent()) {
    // Counts only vibrations of value 2, so other recorded pulses don't disturb the total of one
    // per coin.
    if (pulse.kind == RecordingHaptics::Kind::Vibration && pulse.value == 2) ++vibrations;
  }
  EXPECT_EQ(vibrations, 2);
  for (CoinsMove* coin : coins) EXPECT_FALSE(coin->Object().IsOn());

  // The burst is gone after its 3 s; switched on again, the coins start over from their place.
  Seconds(2.1);
  // 60 and 126 frames make 3.1 s, just past the burst's end.
  EXPECT_FALSE(burst->Object().IsOn());
  burst->Object().SwitchOn();
  EXPECT_TRUE(coins[0]->Object().IsOn());
  EXPECT_EQ(coins[0]->GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
}

TEST_F(ScreenEffects, TypewriterTypesOneCharacterEveryFourHundredthsAfterItsWait) {
  Text* label = nullptr;
  app.scenes.Register("Typed", [&](Scene& s) {
    SceneObject& o = s.CreateObject("typed");
    label = &o.AddComponent<Text>("old");
    auto& writer = o.AddComponent<UiTextTypeWriter>();
    writer.firstString = "Hi!";
    writer.waitToStart = 0.5f;
  });
  app.scenes.LoadNow("Typed");
  EXPECT_EQ(label->text, "");
  Seconds(0.45);
  EXPECT_EQ(label->text, "");
  // Now at 0.55 s, past the 0.5 s wait; the exact number of characters is left open.
  Seconds(0.1);
  EXPECT_FALSE(label->text.empty());
  // At 0.75 s all three characters are due, since 0.5 + 3 * 0.04 = 0.62.
  Seconds(0.2);
  EXPECT_EQ(label->text, "Hi!");
}

}  // namespace
}  // namespace kindling::testing
