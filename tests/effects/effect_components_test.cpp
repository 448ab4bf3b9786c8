/*
 * Runs the visual effect components frame by frame at 60 frames a second and checks scale,
 * opacity, rotation and page against the time passed. The fixture's Make builds one object in a
 * scene of its own and Seconds advances the app; the last test instead loads the shipped scenes
 * and counts the effects in them. The ad tests hand their state to the components through the
 * static RewardedAdReadiness::Current, which points at a local variable and so has to be cleared
 * before that variable goes away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "effects/auto_rotate.hpp"
#include "effects/crab_movement_loading.hpp"
#include "effects/effect_disable.hpp"
#include "effects/fade_image_when_shown.hpp"
#include "effects/rewarded_ad_readiness.hpp"
#include "effects/scale_up_down.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/image.hpp"
#include "scenes/game_scenes.hpp"
#include "ui/reward_button.hpp"

namespace kindling::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// One object in a scene of its own, set up by `build`, then run frame by frame.
class EffectComponents : public ::testing::Test {
 protected:
  // May be called several times in one test: it registers and loads the scene anew, and `object`
  // then refers to the newest object.
  SceneObject& Make(const std::function<void(SceneObject&)>& build) {
    // The scene builder holds `build` by reference, so the scene can only be loaded while Make is
    // still running.
    app.scenes.Register("Effects", [&](Scene& s) {
      object = &s.CreateObject("Effect");
      build(*object);
    });
    app.scenes.LoadNow("Effects");
    return *object;
  }
  void Seconds(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 0.5 seconds is 30 frames, even if the division
    // comes out a hair below 30.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) app.Frame(kFrame);
  }

  App app;
  SceneObject* object = nullptr;
};

struct Readiness : RewardedAdReadiness {
  bool loaded = false;
  bool IsRewardedAdLoaded() const override { return loaded; }
};

TEST_F(EffectComponents, AnAdButtonPulsesOnlyOnceAnAdIsReadyAndThenStopsChecking) {
  // The last two rows differ only in whether the button can be pressed: both stop the checking,
  // but only the pressable one pulses.
  const struct {
    const char* what;
    bool manager;
    bool loaded;
    bool interactable;
    bool pulsing;
    int counter;  // 1: still checking every frame
  } cases[] = {
      {"no advertising manager", false, false, true, false, 1},
      {"nothing loaded", true, false, true, false, 1},
      {"loaded, pressable", true, true, true, true, 0},
      {"loaded, not pressable", true, true, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Readiness ads;
    ads.loaded = c.loaded;
    RewardedAdReadiness::Current = c.manager ? &ads : nullptr;
    EffectDisable* look = nullptr;
    SceneObject* logo = nullptr;
    Make([&](SceneObject& o) {
      Button& button = o.AddComponent<Button>();
      button.interactable = c.interactable;
      logo = &o.GetScene().CreateObject("adsLogo", &o);
      look = &o.AddComponent<EffectDisable>();
      look->button = &button;
      look->adsLogo = logo;
    });
    Seconds(0.2);
    EXPECT_EQ(look->IsPulsing(), c.pulsing);
    EXPECT_EQ(look->counter, c.counter);
    // The logo follows the button and not the ad: it is off in the first three rows and on in the
    // last, where the button cannot be pressed.
    EXPECT_EQ(logo->IsOn(), !c.interactable);
    // `ads` ends with this round, so the static pointer must not keep its address.
    RewardedAdReadiness::Current = nullptr;
  }
}

TEST_F(EffectComponents, AReadyAdButtonIsLeftAloneUntilShownAgain) {
  Readiness ads;
  ads.loaded = true;
  RewardedAdReadiness::Current = &ads;
  Button* button = nullptr;
  EffectDisable* look = nullptr;
  Make([&](SceneObject& o) {
    button = &o.AddComponent<Button>();
    look = &o.AddComponent<EffectDisable>();
    look->button = button;
  });
  Seconds(0.3);
  ASSERT_TRUE(look->IsPulsing());
  EXPECT_GT(object->transform.LocalScale().x, 1.0f);
  // No longer checked: the look stays as it was applied.
  button->interactable = false;
  Seconds(0.2);
  EXPECT_TRUE(look->IsPulsing());
  // Hidden, it rests at its own size; shown again, it looks afresh.
  object->SwitchOff();
  // No frame runs between the switch-off and these checks, so the pulse and the scale have to be
  // reset by the switch-off itself.
  EXPECT_FALSE(look->IsPulsing());
  EXPECT_EQ(object->transform.LocalScale(), Vec3::One());
  object->SwitchOn();
  Seconds(0.1);
  // The ad is still ready, but the button stopped being pressable while it was not checked, and
  // the new showing takes that in.
  EXPECT_FALSE(look->IsPulsing());
  RewardedAdReadiness::Current = nullptr;
}

TEST_F(EffectComponents, ReducedMotionStopsThePulsesAndThinsTheParticles) {
  const struct {
    const char* what;
    bool device;
    int chosen;  // -1: the player chose nothing
    bool reduced;
  } cases[] = {
      {"neither asks", false, -1, false},
      {"the device asks", true, -1, true},
      {"the player asks", false, 1, true},
      {"the player declines what the device asks", true, 0, false},
      {"a stored value out of range follows the device", true, 7, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Device and player settings are in place before Make, so the components start under them.
    app.deviceReducesMotion = c.device;
    // No choice means no key at all, which is why -1 deletes it instead of being stored. A stored
    // 0 or 1 wins over the device, while a missing key or a 7 leaves the decision to it.
    if (c.chosen == -1) app.Store().DeleteKey(App::kReducedMotionKey);
    else app.Store().SetInt(App::kReducedMotionKey, c.chosen);
    EXPECT_EQ(app.MotionReduced(), c.reduced);

    Readiness ads;
    ads.loaded = true;
    RewardedAdReadiness::Current = &ads;
    EffectDisable* look = nullptr;
    ParticleSystem* sparks = nullptr;
    Make([&](SceneObject& o) {
      o.AddComponent<ScaleUpDown>().scaleUpVal = Vec3::One() * 1.2f;
      look = &o.AddComponent<EffectDisable>();
      look->button = &o.AddComponent<Button>();
      sparks = &o.AddComponent<ParticleSystem>();
      sparks->emissionCount = 12;
    });
    Seconds(0.25);
    EXPECT_EQ(look->IsPulsing(), !c.reduced);
    // ScaleUpDown and EffectDisable both scale this one object, so a pulse left running by either
    // could show up here.
    EXPECT_EQ(object->transform.LocalScale().x > 1.0f, !c.reduced);
    // Reduced motion cuts the burst of 12 to a quarter, 3, and not to none.
    EXPECT_EQ(sparks->ParticleCount(), c.reduced ? 3 : 12);
    RewardedAdReadiness::Current = nullptr;
  }
}

TEST_F(EffectComponents, LoopsScaleFlashSpinAndTurnPages) {
  ScaleUpDown* pulse = nullptr;
  Make([&](SceneObject& o) {
    pulse = &o.AddComponent<ScaleUpDown>();
    pulse->scaleUpVal = Vec3::One() * 1.2f;
    pulse->scaleDownVal = Vec3::One() * 0.9f;
  });
  // Each leg takes half a second, so the samples fall on the turning points; the tolerance allows
  // for a frame that does not land exactly on one.
  for (const float expected : {1.2f, 0.9f, 1.2f, 0.9f}) {
    Seconds(0.5);
    EXPECT_NEAR(object->transform.LocalScale().x, expected, 0.02f);
  }

  Image* image = nullptr;
  Make([&](SceneObject& o) {
    image = &o.AddComponent<Image>();
    image->color.a = 0.5f;
    o.AddComponent<FadeImageWhenShown>();
  });
  // Strictly between the starting opacity of 0.5 and 0, so neither an effect that has not begun
  // nor one that has ended counts as fading.
  const auto fading = [&] { return image->color.a > 0.0f && image->color.a < 0.5f; };
  Seconds(0.5);
  EXPECT_TRUE(fading()) << image->color.a;
  Seconds(0.6);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  // Every showing flashes from the opacity it was made with.
  object->SwitchOff();
  object->SwitchOn();
  // The opacity was 0 when the object was hidden. Had the effect taken that as its start, there
  // would be nothing left to fade here.
  Seconds(0.5);
  EXPECT_TRUE(fading()) << image->color.a;

  AutoRotate* spin = nullptr;
  Make([&](SceneObject& o) {
    spin = &o.AddComponent<AutoRotate>();
    spin->speed = {0, 90, 0};
  });
  Seconds(0.5);
  // 90 degrees a second for half a second is 45. After StopRotate it must still be 45, where a
  // spin going on would have reached 90.
  EXPECT_NEAR(object->transform.LocalRotation().EulerAngles().y, 45.0f, 0.5f);
  spin->StopRotate();
  Seconds(0.5);
  EXPECT_NEAR(object->transform.LocalRotation().EulerAngles().y, 45.0f, 0.5f);

  CrabMovementLoading* book = nullptr;
  Make([&](SceneObject& o) {
    book = &o.AddComponent<CrabMovementLoading>();
    book->crabImage = &o.AddComponent<Image>();
    book->crabSprite = {"a", "b", "c"};
  });
  std::string pages;
  for (int i = 0; i < 5; ++i) {
    // Reads the page before waiting, so the first one counts too: five reads of three pages go a,
    // b, c and round to a, b.
    pages += book->crabImage->sprite;
    Seconds(CrabMovementLoading::kFrameSeconds);
  }
  EXPECT_EQ(pages, "abcab");
  // A hidden book stands still.
  object->SwitchOff();
  const int counter = book->counter;
  Seconds(1);
  EXPECT_EQ(book->counter, counter);
}

// The shipped scenes place them: the loading screen's flip-book, the look of every reward
// button, the beckoning fire button, the flash of the next-level panel, and the
// super worker's spinning sticks.
TEST(EffectPlacement, TheShippedScenesCarryTheirEffects) {
  App app;
  // Preferences and AbLoaded outlive a single test, so both are reset before loading; otherwise
  // what an earlier test left could change this start.
  Preferences::Instance() = Preferences{};
  LoadScene::AbLoaded = false;
  RegisterGameScenes(app.scenes);
  Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
  app.scenes.LoadNow(kStartSceneName);
  Automation automation(app, nullptr);
  // An empty answer means that the command succeeded. The flip-book is looked for between the two
  // waits, before the game moves on to GamePlay.
  ASSERT_TRUE(automation.Execute("wait-scene singletonScene").empty());
  EXPECT_TRUE(automation.State("CrabMovementLoading").contains("CrabMovementLoading"));
  ASSERT_TRUE(automation.Execute("wait-scene GamePlay").empty());
  // The argument is a typed null pointer that is never followed; it only tells the lambda which T
  // to count. The dynamic_cast also counts classes derived from T.
  const auto count = [&]<class T>(T*) {
    int n = 0;
    app.scenes.ForEachScene([&](Scene& s) {
      for (Component* c : s.AllComponents()) n += dynamic_cast<T*>(c) != nullptr;
    });
    return n;
  };
  const int offers = count(static_cast<RewardButton*>(nullptr));
  EXPECT_GT(offers, 0);
  // Compared with the number of reward buttons rather than a fixed figure, so a new button passes
  // only if an EffectDisable comes with it.
  EXPECT_EQ(count(static_cast<EffectDisable*>(nullptr)), offers);
  EXPECT_EQ(count(static_cast<ScaleUpDown*>(nullptr)), 1);
  EXPECT_EQ(count(static_cast<FadeImageWhenShown*>(nullptr)), 1);
  EXPECT_GT(count(static_cast<AutoRotate*>(nullptr)), 0);
  LoadScene::AbLoaded = false;
}

}  // namespace
}  // namespace kindling::testing
