#include <string>

#include "../bonus/cli_game_runs.hpp"

namespace kindling::testing {
namespace {

using FirstTimeNotesRun = CliGameRuns;

// A new player is told once that a ground tap speeds the crew up (until the first tap) and what
// x2 CASH gives when it first shows; the next start tells neither again.
TEST_F(FirstTimeNotesRun, EachIsToldOnceAndNotAfterARestart) {
  const Run first = Play(0, R"(wait-scene GamePlay
advance 3
state GroundTapHint
until GroundTapHint.shown == 1 30
tap 540 1200
frames 2
state GroundTapHint
advance 3
state FirstShowNotes
advance 10
state FirstShowNotes
quit
)");
  ASSERT_EQ(first.states.size(), 4u) << first.out;
  EXPECT_EQ(first.states[0]["GroundTapHint"]["shown"], false) << "not at once";
  EXPECT_EQ(first.states[1]["GroundTapHint"]["shown"], false) << "the tap was the point";
  EXPECT_EQ(first.states[1]["GroundTapHint"]["done"], true);
  // The x2 CASH offer comes ten seconds in.
  EXPECT_EQ(first.states[2]["FirstShowNotes"]["showing"], "DoubleCash");
  EXPECT_NE(first.states[2]["FirstShowNotes"]["text"].get<std::string>().find("x2 CASH"), std::string::npos);
  EXPECT_EQ(first.states[3]["FirstShowNotes"]["showing"], nullptr) << "a line shows for a few seconds";

  const Run later = Play(600, R"(wait-scene GamePlay
advance 12
state GroundTapHint
state FirstShowNotes
state
quit
)");
  ASSERT_EQ(later.states.size(), 3u) << later.out;
  EXPECT_EQ(later.states[0]["GroundTapHint"]["shown"], false);
  EXPECT_EQ(later.states[1]["FirstShowNotes"]["showing"], nullptr);
  EXPECT_EQ(later.states[2]["store"]["ExplainedGroundTap"], 1);
  EXPECT_EQ(later.states[2]["store"]["ExplainedDoubleCash"], 1);
}

// The ground-tap and hire hints share a place and take turns: a hire affordable while the tap
// hint is up waits until that has shown for its time, and once hired the tap hint comes back.
TEST_F(FirstTimeNotesRun, TheGroundTapAndHireHintsTakeTurns) {
  const Run run = Play(0, R"(wait-scene GamePlay
until GroundTapHint.shown == 1 30
until TutorialAI.hireWaiting == 1 30
state GroundTapHint
state TutorialAI
until GroundTapHint.shownFor >= 5.8 10
state TutorialAI
advance 0.5
state GroundTapHint
state TutorialAI
press farmerCountButton
frames 2
state GroundTapHint
quit
)");
  ASSERT_EQ(run.states.size(), 6u) << run.out;
  EXPECT_EQ(run.states[0]["GroundTapHint"]["shown"], true) << "a hire became affordable while the tap hint showed";
  EXPECT_LT(run.states[0]["GroundTapHint"]["shownFor"].get<float>(), 5.8f);
  EXPECT_EQ(run.states[1]["TutorialAI"]["hireMoreWorker"], false);
  EXPECT_EQ(run.states[2]["TutorialAI"]["hireMoreWorker"], false) << "waits while the tap hint has its time";
  EXPECT_EQ(run.states[3]["GroundTapHint"]["shown"], false);
  EXPECT_EQ(run.states[4]["TutorialAI"]["hireMoreWorker"], true) << "then takes the place";
  EXPECT_EQ(run.states[5]["GroundTapHint"]["shown"], true) << "hired: the tap hint, still untold, comes back";
}

}  // namespace
}  // namespace kindling::testing
