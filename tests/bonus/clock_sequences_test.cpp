#include <optional>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "cli_game_runs.hpp"
#include "platform/net/collector_server.hpp"
#include "platform/time/system_wall_clock.hpp"

namespace kindling::testing {
namespace {

constexpr double kBase = 500.0;  // the average of the three starting prices: one per 5 minutes away

using ClockSequences = CliGameRuns;

// Starts of the game one after another on one store, each some real time after the last ended,
// with the device's clock right, moved by a span, or set to a date. Time away is paid for real
// time away only, once, and never a negative or absurd amount.
TEST_F(ClockSequences, TimeAwayIsPaidOnceForRealTimeWhateverTheClockSays) {
  enum class Pays { Nothing, RealAway, TheCap };
  struct Start {
    double gap;                  // real seconds since the last start ended
    double shift = 0;            // the device's clock minus the real time
    const char* date = nullptr;  // or the device's clock set to this
    Pays pays = Pays::RealAway;
  };
  const double day = 86400;
  const struct {
    const char* name;
    float capHours;
    std::vector<Start> starts;
  } cases[] = {
      {"a day back, then the real time, twice: one capped reward for the real absence",
       1,
       {{0, 0, nullptr, Pays::Nothing}, {7200, -day, nullptr, Pays::Nothing}, {30, 0, nullptr, Pays::TheCap},
        {30, -day, nullptr, Pays::Nothing}, {600, 0}}},
      {"an hour ahead, then the real time: nothing until the clock has passed it",
       24,
       {{0, 0, nullptr, Pays::Nothing}, {600, 3600}, {60, 0, nullptr, Pays::Nothing}, {3600, 0}}},
      {"1970, then a real hour", 24,
       {{0, 0, nullptr, Pays::Nothing}, {60, 0, "1970-01-01T00:00:00.0000000Z", Pays::Nothing}, {3600, 0}}},
      {"year 1, then a real hour", 24,
       {{0, 0, nullptr, Pays::Nothing}, {60, 0, "0001-01-01T00:00:00.0000000Z", Pays::Nothing}, {3600, 0}}},
      {"40 days back, then a real hour", 24,
       {{0, 0, nullptr, Pays::Nothing}, {60, -40 * day, nullptr, Pays::Nothing}, {3600, 0}}},
      {"9999 pays the cap once; back at the real time nothing, then a real hour; 9999 again, or a day before it, nothing",
       24,
       {{0, 0, nullptr, Pays::Nothing},
        {60, 0, "9999-12-31T00:00:00.0000000Z", Pays::TheCap},
        {60, 0, nullptr, Pays::Nothing},
        {3600, 0},
        {60, 0, "9999-12-31T00:00:20.0000000Z", Pays::Nothing},
        {60, 0, nullptr, Pays::Nothing},
        {60, 0, "9999-12-30T00:00:00.0000000Z", Pays::Nothing}}},
  };
  const DateTime origin = *ParseRoundTrip(At(0));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetStore();
    // Seconds after the origin: the real time, and how far the game has counted it. A clock set
    // behind what the game counted adds only its running time; one found 30 days behind is
    // wrong and the counted time waits for the clock to come back past it.
    double real = 0;
    double counted = 0;
    bool farAhead = false;
    std::optional<DateTime> lastDeparture;
    for (std::size_t i = 0; i < c.starts.size(); ++i) {
      const Start& s = c.starts[i];
      SCOPED_TRACE("start " + std::to_string(i));
      real += s.gap;
      const double device = s.date ? ParseRoundTrip(s.date)->SecondsSince(origin) : real + s.shift;
      // An offer left open would come back at the next start: the player takes each one.
      const Run run = Play(device, "store set-int OfflineBonusPlayerPref 1\n"
                                   "store set-float offline_max_limit_hours " + std::to_string(c.capHours) +
                                       "\nwait-scene GamePlay\nadvance 2\nstate\n" +
                                       (s.pays == Pays::Nothing ? "" : "press offlineCollectButton\nadvance 1\n") + "quit\n");
      const double offered = run.Field("OfflineBonusManager", "offlineMoney").get<double>();
      const double away = run.Field("OfflineBonusManager", "absenceSeconds").get<double>();
      const double cap = kBase * c.capHours * 12;
      EXPECT_GE(offered, 0.0);
      EXPECT_LE(offered, cap);
      switch (s.pays) {
        case Pays::Nothing:
          EXPECT_EQ(offered, 0.0);
          break;
        case Pays::TheCap:
          EXPECT_EQ(offered, cap);
          break;
        case Pays::RealAway:
          // Give or take the start-up before the check.
          EXPECT_NEAR(away, device - counted, 15.0);
          EXPECT_NEAR(offered, kBase * away / 300.0, 1.0);
          break;
      }
      const DateTime departure = *ParseRoundTrip(run.Field("OfflineBonusManager", "departure").get<std::string>());
      const double ran = run.RealSeconds();
      real += ran;
      const bool clockLost = s.date && std::string(s.date) < "2000";
      const bool behind = clockLost || (device < counted && counted - device < 30 * day);
      if (behind && lastDeparture) {
        EXPECT_GE(departure.SecondsSince(*lastDeparture), 0.0) << "an earlier departure saved over a later one";
      }
      if (farAhead) {
        counted = device + ran;  // the far instant was a wrong clock's: counted from now
        farAhead = false;
      } else if (device - counted > 30 * day) {
        farAhead = true;
      } else if (behind) {
        counted += ran;
      } else if (device >= counted) {
        counted = device + ran;
      }
      lastDeparture = departure;
    }
  }
}

// A 300 s booster bought at 12:00, the game opened at "yesterday", then at 12:02: the clock set
// back burns nothing and gives nothing back, so about 180 s are left; the departure that opening
// saved is not earlier than the one before it.
TEST_F(ClockSequences, ABoosterKeepsItsTimeAcrossAClockSetBack) {
  const Run bought = Play(0, R"(store set-int TotalDiamonds_ 600
wait-scene GamePlay
advance 1
press shopButton
press boosterButton1
advance 1
state
quit
)");
  const auto booster = [](const Run& run) { return run.Field("BoosterManager", "boosters")[0]; };
  ASSERT_EQ(booster(bought)["maxTimeInSec"], 300.0);
  const double leftAtBuy = booster(bought)["secondsLeft"].get<double>();
  const double boughtState = bought.RealSeconds();
  const std::string departedAt = bought.Field("OfflineBonusManager", "departure").get<std::string>();

  const Run yesterday = Play(bought.RealSeconds() + 10 - 86400, "wait-scene GamePlay\nadvance 2\nstate\nquit\n");
  EXPECT_EQ(yesterday.Field("BoosterManager", "currentBoosterSpeed"), 2);
  const DateTime departure = *ParseRoundTrip(yesterday.Field("OfflineBonusManager", "departure").get<std::string>());
  EXPECT_GE(departure.SecondsSince(*ParseRoundTrip(departedAt)), 0.0);

  const Run later = Play(120, "wait-scene GamePlay\nadvance 2\nstate\nquit\n");
  ASSERT_EQ(later.Field("BoosterManager", "boosters").size(), 1u);
  const double left = booster(later)["secondsLeft"].get<double>();
  EXPECT_NEAR(left, leftAtBuy - (120 + later.RealSeconds() - boughtState), 2.0);
  EXPECT_NEAR(left, 180.0, 15.0);
}

// While the game runs: the clock set a day back, the app paused, the clock set right again and
// the app resumed. The day the clock went back and forth is no time away.
TEST_F(ClockSequences, AClockJumpWhileRunningIsNoTimeAway) {
  const Run run = Play(0, "store set-int OfflineBonusPlayerPref 1\nstore set-int session_count 5\n"
                          "wait-scene GamePlay\nadvance 2\nclock set " + At(-86400) +
                          "\nadvance 1\npause\nclock set " + At(20) + "\nresume\nadvance 2\nstate\nquit\n");
  EXPECT_EQ(run.Field("OfflineBonusManager", "offlineMoney").get<double>(), 0.0);
  EXPECT_LT(run.Field("OfflineBonusManager", "absenceSeconds").get<double>(), 30.0);
}

// With a services address the server's clock counts: a start with the device's clock a day
// back still measures the ten minutes since the departure; without one it counts nothing.
TEST_F(ClockSequences, TheServersClockMeasuresWhenTheDevicesIsWrong) {
  TempDir data;
  CollectorServer server({"127.0.0.1", 0, data.Path(), 4096});
  server.Start();
  const DateTime real = SystemWallClock().Now();
  const std::string script = "store set-int OfflineBonusPlayerPref 1\nwait-scene GamePlay\nadvance 2\nstate\nquit\n";
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    ForgetStore();
    const Run left = PlayAt(FormatRoundTrip(real.AddSeconds(-600)), script);
    const double departedAgo = 600 - left.RealSeconds();
    const Run back = PlayAt(FormatRoundTrip(real.AddSeconds(-86400)), script,
                            online ? "--services " + server.BaseUrl() : "");
    const double away = back.Field("OfflineBonusManager", "absenceSeconds").get<double>();
    const double offered = back.Field("OfflineBonusManager", "offlineMoney").get<double>();
    if (online) {
      EXPECT_NEAR(away, departedAgo + SystemWallClock().Now().SecondsSince(real), 15.0);
      EXPECT_NEAR(offered, kBase * away / 300.0, 1.0);
      EXPECT_NEAR(back.Field("ForwardClock", "serverOffsetSeconds").get<double>(), 86400.0, 30.0);
    } else {
      EXPECT_EQ(offered, 0.0);
      EXPECT_TRUE(back.Field("ForwardClock", "behind").get<bool>());
    }
  }
}

}  // namespace
}  // namespace kindling::testing
