#include <gtest/gtest.h>

#include "render_gl/character_pose.hpp"

namespace kindling {
namespace {

// Where a limb's far end is: a leg's foot or an arm's hand, 0.45 below its pivot at rest.
Vec3 LimbEnd(const CharacterPose& pose, CharacterPart part) {
  const bool left = part == CharacterPart::LegLeft || part == CharacterPart::ArmLeft;
  const bool leg = part == CharacterPart::LegLeft || part == CharacterPart::LegRight;
  const float side = left ? -1.0f : 1.0f;
  const Vec3 pivot = leg ? CharacterRig::kHip + Vec3{side * CharacterRig::kHipSpread, 0, 0}
                         : CharacterRig::kShoulder + Vec3{side * CharacterRig::kShoulderSpread, 0, 0};
  return pose.PartMatrix(part).TransformPoint(pivot - Vec3{0, 0.45f, 0});
}

TEST(CharacterPoseTest, WalkingSwingsTheLegsInTurnAndTheArmsAgainstThem) {
  for (const char* state : {"Walk", "HoldWalk"}) {
    const CharacterPose a = CharacterPose::Evaluate(state, 0.25f);
    const CharacterPose b = CharacterPose::Evaluate(state, 0.75f);
    EXPECT_GT(LimbEnd(a, CharacterPart::LegLeft).z, 0.1f) << state;   // left foot forward
    EXPECT_LT(LimbEnd(a, CharacterPart::LegRight).z, -0.1f) << state;
    EXPECT_LT(LimbEnd(b, CharacterPart::LegLeft).z, -0.1f) << state;  // half a stride later: swapped
    // A loop later the clip looks the same.
    EXPECT_NEAR(LimbEnd(CharacterPose::Evaluate(state, 1.25f), CharacterPart::LegLeft).z, LimbEnd(a, CharacterPart::LegLeft).z, 1e-4f);
  }
  const CharacterPose walk = CharacterPose::Evaluate("Walk", 0.25f);
  EXPECT_LT(LimbEnd(walk, CharacterPart::ArmLeft).z, 0.0f);
  // Carrying holds both hands out in front, whatever the step.
  for (float t : {0.0f, 0.25f, 0.75f}) {
    const CharacterPose carry = CharacterPose::Evaluate("HoldWalk", t);
    EXPECT_GT(LimbEnd(carry, CharacterPart::ArmLeft).z, 0.25f);
    EXPECT_GT(LimbEnd(carry, CharacterPart::ArmRight).z, 0.25f);
  }
}

TEST(CharacterPoseTest, EachStateLooksItsOwnWay) {
  const CharacterPose idle = CharacterPose::Evaluate("Idle", 0.3f);
  EXPECT_LT(LimbEnd(idle, CharacterPart::ArmLeft).y, CharacterRig::kShoulder.y);
  // Celebrations lift the hands above the shoulders at some point of their clip.
  for (const char* state : {"Cheering", "Excited", "SambaDance"}) {
    float highest = -1;
    for (float t = 0; t < 1; t += 0.05f) highest = std::max(highest, LimbEnd(CharacterPose::Evaluate(state, t), CharacterPart::ArmRight).y);
    EXPECT_GT(highest, CharacterRig::kShoulder.y) << state;
  }
  const CharacterPose gallop = CharacterPose::Evaluate("GangamStyle", 0.1f);
  EXPECT_GT(LimbEnd(gallop, CharacterPart::ArmLeft).z, 0.3f);
  // The drop bends down halfway and stands up again when the clip has played.
  EXPECT_GT(CharacterPose::Evaluate("Drop", 0.5f).lean, 30.0f);
  EXPECT_NEAR(CharacterPose::Evaluate("Drop", 1.0f).lean, 0.0f, 1e-3f);
  // Unknown or missing states stand idle rather than freeze mid-stride.
  EXPECT_EQ(LimbEnd(CharacterPose::Evaluate("", 0.3f), CharacterPart::LegLeft).z, LimbEnd(idle, CharacterPart::LegLeft).z);
  EXPECT_EQ(LimbEnd(CharacterPose::Evaluate("Flying", 0.3f), CharacterPart::ArmLeft).y, LimbEnd(idle, CharacterPart::ArmLeft).y);
}

TEST(CharacterPoseTest, FeetStayOnTheGroundWhileTheBodyLeansOrTurns) {
  for (const char* state : {"Idle", "Drop", "SambaDance"}) {
    for (float t : {0.0f, 0.3f, 0.5f}) {
      const CharacterPose pose = CharacterPose::Evaluate(state, t);
      for (CharacterPart leg : {CharacterPart::LegLeft, CharacterPart::LegRight}) {
        EXPECT_LT(LimbEnd(pose, leg).y, 0.2f) << state << " " << t;
      }
    }
  }
}

}  // namespace
}  // namespace kindling
