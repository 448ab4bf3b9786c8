/*
 * Checks easing curves against a table of hand-computed points. One test walks the table and calls
 * ApplyEase at a quarter, half and three quarters of the way, where a small rounding error is
 * allowed. At and beyond both ends the result must be exactly 0 or 1.
 */
#include <gtest/gtest.h>

#include "platform/tween/ease.hpp"

namespace kindling {
namespace {

struct EaseCase {
  const char* name;
  Ease ease;
  float quarter, half, threeQuarters;
};

// Expected values worked out by hand from each curve's formula.
const EaseCase kCases[] = {
    {"Linear", Ease::Linear, 0.25f, 0.5f, 0.75f},
    {"InQuad", Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
    {"OutQuad", Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
    {"InOutQuad", Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
    {"InCubic", Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
    {"OutCubic", Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
    {"InOutCubic", Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
    {"InSine", Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
    {"OutSine", Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
    {"InOutSine", Ease::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
    {"OutBack", Ease::OutBack, 0.8174100f, 1.0876975f, 1.0641366f},
    {"OutBounce", Ease::OutBounce, 0.4726563f, 0.765625f, 0.9726563f},
    {"OutElastic", Ease::OutElastic, 0.9116117f, 1.015625f, 1.0055243f},
};

TEST(EaseTest, EachCurveGivesItsValuesAndMeetsItsEndsExactly) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ApplyEase(c.ease, 0.25f), c.quarter, 1e-5f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.75f), c.threeQuarters, 1e-5f);
    EXPECT_EQ(ApplyEase(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEase(c.ease, 1.0f), 1.0f);
    // Progress outside 0..1 (a late frame) is held at the ends.
    EXPECT_EQ(ApplyEase(c.ease, -0.5f), 0.0f);
    // Holding applies to the progress and not to the result, because OutBack and OutElastic rise
    // above 1 on the way: at one half they give 1.0876975 and 1.015625.
    EXPECT_EQ(ApplyEase(c.ease, 1.5f), 1.0f);
  }
}

}  // namespace
}  // namespace kindling
