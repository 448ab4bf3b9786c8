/*
 * Tests the command language of Automation against an app whose scene holds a component that
 * counts frames and describes its fields. Execute takes one line, runs the frames it needs and
 * answers with nothing on success, with JSON for a query, or with JSON holding `error`. Tests of
 * wall time build their own Automation with `wall_`, since the fixture's is given a null clock.
 */
#include "platform/app/automation.hpp"

#include <gtest/gtest.h>

#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/time/manual_wall_clock.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

struct Counter : Component {
  int frames = 0;
  int pauses = 0;
  bool quit = false;
  void OnFrame() override { ++frames; }
  void OnAppPause(bool paused) override { pauses += paused ? 1 : 0; }
  void OnAppQuit() override { quit = true; }
  const char* DescribedName() const override { return "Counter"; }
  // These fields are what `until` and `state` can see. `full` is nested, to be reached by a dotted
  // path, and `busy` turns true at the sixth frame.
  void Describe(nlohmann::json& out) const override {
    out["frames"] = frames;
    out["amount"] = {{"full", frames * 10.0}};
    out["busy"] = frames > 5;
  }
};

class AutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto wall = std::make_unique<ManualWallClock>(*ParseRoundTrip("2024-05-01T12:00:00.0000000+02:00"));
    // The app takes ownership in the next step, so the raw pointer is fetched before the move and
    // is good only while the app keeps this clock.
    wall_ = wall.get();
    app.SetWallClock(std::move(wall));
    app.scenes.Register("Start", [this](Scene& s) { counter = &s.CreateObject("counter").AddComponent<Counter>(); });
    app.scenes.Register("Next", [](Scene& s) { s.CreateObject("next"); });
    app.scenes.LoadNow("Start");
  }
  // An empty answer becomes null JSON, so is_null() means the command succeeded.
  nlohmann::json Run(const std::string& line) {
    std::string out = automation.Execute(line);
    return out.empty() ? nlohmann::json() : nlohmann::json::parse(out);
  }
  App app;
  ManualWallClock* wall_ = nullptr;
  Counter* counter = nullptr;
  Automation automation{app, nullptr};
};

TEST_F(AutomationTest, AdvanceRunsFramesAndMovesTheWallClockWithThem) {
  Automation a(app, wall_);
  a.Execute("advance 0.5");
  // Half a second at 60 frames a second; the wall clock below gains the same half second.
  EXPECT_EQ(counter->frames, 30);
  EXPECT_EQ(FormatRoundTrip(app.Wall().Now()), "2024-05-01T12:00:00.5000000+02:00");
  a.Execute("frames 3");
  EXPECT_EQ(counter->frames, 33);
  EXPECT_FALSE(a.HadError());
}

TEST_F(AutomationTest, PauseSuspendsFramesButTimeAwayPasses) {
  Automation a(app, wall_);
  a.Execute("pause");
  EXPECT_EQ(counter->pauses, 1);
  a.Execute("advance 3600");
  EXPECT_EQ(counter->frames, 0);
  EXPECT_EQ(FormatRoundTrip(app.Wall().Now()), "2024-05-01T13:00:00.0000000+02:00");
  a.Execute("resume");
  a.Execute("advance 0.1");
  // Just the 0.1 seconds after the resume, 6 frames: the hour away is not caught up.
  EXPECT_EQ(counter->frames, 6);
  a.Execute("clock set 2030-01-01T00:00:00.0000000Z");
  EXPECT_EQ(app.Wall().UtcNow().Ticks(), ParseRoundTrip("2030-01-01T00:00:00.0000000Z")->Ticks());
  a.Execute("quit");
  EXPECT_TRUE(counter->quit);
  EXPECT_TRUE(a.QuitRequested());
  EXPECT_FALSE(a.HadError());
}

TEST_F(AutomationTest, UntilWaitsFrameByFrameOnDescribedFields) {
  EXPECT_TRUE(Run("until Counter.frames >= 10").is_null());
  EXPECT_EQ(counter->frames, 10);
  EXPECT_TRUE(Run("until Counter.amount.full > 150").is_null());
  // `full` is frames times 10: 150 at frame 15 does not yet exceed 150, 160 at frame 16 does.
  EXPECT_EQ(counter->frames, 16);
  // A bool compares as a number, true as 1. It already holds at frame 16, so no frame runs, which
  // the 16 + 30 below relies on.
  EXPECT_TRUE(Run("until Counter.busy == 1").is_null());
  EXPECT_FALSE(automation.HadError());
  // The last number is the limit in seconds: 0.5 lets 30 frames pass before giving up.
  nlohmann::json timeout = Run("until Counter.frames < 0 0.5");
  EXPECT_NE(timeout["error"].get<std::string>().find("did not hold within 0.5"), std::string::npos);
  EXPECT_EQ(counter->frames, 16 + 30);
  EXPECT_TRUE(automation.HadError());
}

TEST_F(AutomationTest, WaitSceneWaitsForTheFirstFrameOfTheScene) {
  app.scenes.Load("Next");
  EXPECT_TRUE(Run("wait-scene Next 1").is_null());
  EXPECT_EQ(app.scenes.ActiveName(), "Next");
  EXPECT_GE(app.scenes.ActiveSceneFrames(), 1u);
  EXPECT_TRUE(Run("wait-scene Start 0.2").contains("error"));
}

TEST_F(AutomationTest, StoreCommandsKeepTheRestOfTheLineAndCheckNumbers) {
  Run("store set-string Name Ada  Lovelace ");
  // The key is followed by a space and nothing else, which stores an empty value; HasKey and the
  // unused fallback "x" tell it apart from a missing key.
  Run("store set-string Empty ");
  Run("store set-int Count 7");
  Run("store set-float Ratio 0.25");
  EXPECT_EQ(app.Store().GetString("Name"), "Ada  Lovelace ");
  EXPECT_TRUE(app.Store().HasKey("Empty"));
  EXPECT_EQ(app.Store().GetString("Empty", "x"), "");
  EXPECT_EQ(app.Store().GetInt("Count"), 7);
  EXPECT_FLOAT_EQ(app.Store().GetFloat("Ratio"), 0.25f);
  Run("store delete Count");
  EXPECT_FALSE(app.Store().HasKey("Count"));
  EXPECT_FALSE(automation.HadError());
  nlohmann::json state = Run("state");
  EXPECT_EQ(state["store"]["Name"], "Ada  Lovelace ");
  EXPECT_EQ(state["scene"], "Start");
  EXPECT_EQ(state["Counter"]["frames"], 0);
  EXPECT_TRUE(state["time"].contains("timeScale"));
  // A name after `state` narrows the answer to that one entry.
  EXPECT_EQ(Run("state Counter").size(), 1u);
}

TEST_F(AutomationTest, TabsSeparateWordsAndBytesThatAreNotUtf8AreEscapedInEveryAnswer) {
  Run("store\tset-string\tName\tAda\tLovelace");
  // Tabs split off the command, the action and the key, but the one inside the value is kept.
  EXPECT_EQ(app.Store().GetString("Name"), "Ada\tLovelace");
  Run("store set-string \xff\xfe \xc3\x28 \xed\xa0\x80 \xf0\x9f\x94\xa5 \xc3\xbc");
  Log::Warning("a log line \xc0\xaf");
  const nlohmann::json state = Run("state");
  // Escaping goes byte by byte and only where the text is not UTF-8: c3 lacks its second byte and
  // is escaped, while the parenthesis after it stays. Valid sequences pass unchanged, and keys are
  // treated like values.
  EXPECT_EQ(state["store"]["\\xff\\xfe"], "\\xc3( \\xed\\xa0\\x80 \xf0\x9f\x94\xa5 \xc3\xbc");
  EXPECT_EQ(state["log"].back(), "warning: a log line \\xc0\\xaf");
  EXPECT_EQ(Run("warp\x80")["error"], "unknown command: warp\\x80");
}

TEST_F(AutomationTest, BadCommandsAnswerWithAnErrorAndAreRemembered) {
  for (const char* line : {"advance", "advance -1", "frames x", "store set-int K 1.5", "store set-float K abc",
                           "until Counter.frames ~ 3", "until Nobody.x > 1 0", "clock +5", "focus maybe",
                           "state Nobody", "press nothing", "tap 1", "resume", "warp 9",
                           // Past any frame count, hex, not numbers, out of the float range.
                           "advance 1e18", "advance 0x10", "advance inf", "frames 1e300", "wait-scene Next 1e20",
                           "until Counter.frames > 1 1e30", "store set-float K 1e39", "tap 1e39 5"}) {
    // A new one for each line, so HadError can only come from this line.
    Automation a(app, nullptr);
    nlohmann::json out = nlohmann::json::parse(a.Execute(line));
    EXPECT_TRUE(out.contains("error")) << line;
    EXPECT_TRUE(a.HadError()) << line;
  }
}

}  // namespace
}  // namespace kindling
