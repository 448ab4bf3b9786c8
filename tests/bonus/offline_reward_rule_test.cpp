#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "../core/lifecycle_fixture.hpp"
#include "bonus/offline_bonus_manager.hpp"
#include "bonus/offline_offer_times.hpp"
#include "platform/time/manual_wall_clock.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling::testing {
namespace {

// The advertising manager's side, told what to answer and telling what it was asked.
struct RecordedOfferTimes final : OfflineOfferTimes {
  bool IsAllowToShowOffline() const override { return allow; }
  void TakeAbsenceFromStart(float absenceSeconds) override { fromStart = absenceSeconds; }
  void StampOfflineTime() override { ++stamps; }
  bool allow = false;
  std::optional<float> fromStart;
  int stamps = 0;
};

using OfflineRewardRule = LifecycleTest;

// A level's start check after an absence, with the defaults: one average price per 5 minutes
// away, at most an hour's worth, nothing for under 30 s unless the advertising manager allows it.
TEST_F(OfflineRewardRule, TheOfflineRewardFollowsTheAbsenceAndTheAdvertisingManagersStamp) {
  const DateTime now = *ParseRoundTrip("2025-03-01T12:00:00.0000000+00:00");
  const struct {
    const char* name;
    std::optional<double> awaySeconds;  // none: an unreadable departure
    bool advertising;
    bool allow;
    double paidMinutes;
  } cases[] = {
      {"ten minutes", 600, true, false, 10},
      {"three hours pay the hour", 3 * 3600, true, false, 60},
      {"twenty seconds, an offer lately", 20, true, false, 0},
      {"twenty seconds, no offer for 90 s of play", 20, true, true, 20.0 / 60},
      {"twenty seconds, no advertising manager", 20, false, false, 0},
      {"the clock set back", -7200, true, true, 0},
      {"an unreadable departure", std::nullopt, true, true, 0},
  };
  Preferences::Instance().session_count = 2;
  onBuild = [](Scene& s, GameManager&) { s.CreateObject("OfflineBonusManager").AddComponent<OfflineBonusManager>(); };
  // Between the cases, so that leaving a level (which stores a departure) comes before the next one's.
  app.scenes.Register("Away", [](Scene&) {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app.SetWallClock(std::make_unique<ManualWallClock>(now));
    store->SetInt(OfflineBonusManager::kOfflineBonusPlayerPref, 1);
    store->SetString(OfflineBonusManager::OfflineGetTimeString,
                     c.awaySeconds ? FormatRoundTrip(now.AddSeconds(-*c.awaySeconds)) : "yesterday");
    RecordedOfferTimes times;
    times.allow = c.allow;
    OfflineOfferTimes::Current = c.advertising ? &times : nullptr;
    StartLevel();
    const int stampsBefore = times.stamps;
    gm->currentEmployeeCountPrice = Money(200.0);
    gm->currentSpeedUpgradePrice = Money(300.0);
    gm->currentEarningUpgradePrice = Money(400.0);
    Seconds(OfflineBonusManager::kStartCheckDelaySeconds + 0.2);
    const auto* offline = app.scenes.Active()->FindComponent<OfflineBonusManager>(true);
    ASSERT_NE(offline, nullptr);
    EXPECT_NEAR(offline->OfflineMoney().Purge(), 300.0 * c.paidMinutes / 5.0, 1e-6);
    // An offer moves the stamp on; the first absence measured becomes it, but never a negative one.
    EXPECT_EQ(times.stamps - stampsBefore, c.paidMinutes > 0 ? 1 : 0);
    const bool measured = c.advertising && c.awaySeconds && *c.awaySeconds >= 0;
    EXPECT_EQ(times.fromStart.has_value(), measured);
    if (measured) {
      EXPECT_FLOAT_EQ(*times.fromStart, static_cast<float>(*c.awaySeconds));
    }
    app.scenes.LoadNow("Away");
    OfflineOfferTimes::Current = nullptr;
  }
}

}  // namespace
}  // namespace kindling::testing
