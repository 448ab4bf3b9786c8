/*
 * Checks the generated sounds as plain sample data, without a mixer. One test walks a table of
 * clip makers and holds each clip to its name, length bounds, loudness and smoothness, with a
 * different rule for its ends depending on whether it loops. The other checks that a clip is made
 * once and holds the same samples as the function that computes them.
 */
#include "core/synth_clips.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kindling {
namespace {

// The largest jump between neighbouring samples: a click is a jump no tone of ours makes.
float LargestStep(std::span<const float> s) {
  // Stays 0 for a span of no samples or one, since the loop starts at the second sample.
  float step = 0;
  for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

TEST(SynthClipsTest, EveryClipIsShortCleanAndLoopsWithoutASeamWhereItLoops) {
  // No tone above ~1.5 kHz at these levels moves more than this between samples.
  constexpr float kSmoothStep = 0.2f;
  // The music is the only row that loops, so the seam check below rests on it alone.
  const struct {
    std::shared_ptr<const AudioClip> (*clip)();
    const char* name;
    double minSeconds, maxSeconds;
    bool loops;
  } cases[] = {
      {&SynthClips::Tap, "tap", 0.03, 0.15, false},
      {&SynthClips::Coin, "coin", 0.2, 0.6, false},
      {&SynthClips::StickPlaced, "stick_placed", 0.05, 0.2, false},
      {&SynthClips::PickUp, "pick_up", 0.05, 0.2, false},
      {&SynthClips::Close, "close", 0.05, 0.25, false},
      {&SynthClips::MusicLoop, "music", 4.0, 12.0, true},
      {&SynthClips::MatchStrike, "match_strike", 0.3, 1.0, false},
      {&SynthClips::FireCatch, "fire_catch", 0.5, 1.5, false},
      {&SynthClips::Crackle, "crackle", 0.2, 0.6, false},
      {&SynthClips::CandleLit, "candle_lit", 0.2, 0.6, false},
      {&SynthClips::RocketLaunch, "rocket_launch", 0.4, 1.0, false},
      {&SynthClips::RocketBurst, "rocket_burst", 0.5, 1.2, false},
      {&SynthClips::Confetti, "confetti", 0.4, 1.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<const AudioClip> clip = c.clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_GE(clip->LengthSeconds(), c.minSeconds);
    EXPECT_LE(clip->LengthSeconds(), c.maxSeconds);
    const std::span<const float> s = clip->Samples();
    // front() and back() further down need at least one sample.
    ASSERT_FALSE(s.empty());

    float peak = 0;
    for (float v : s) {
      // A NaN has to be caught here: std::max(peak, NaN) compares false and keeps the old peak, so
      // the loudness checks would not notice it.
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 0.3f);  // audible
    EXPECT_LE(peak, 0.85f);  // headroom when several play at once

    const float largestStep = LargestStep(s);
    EXPECT_LT(largestStep, kSmoothStep);
    // LargestStep does not compare the last sample with the first, so the jump made on going round
    // is checked separately.
    if (c.loops) {
      // Going round is one more step like the others.
      EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "seam at the loop point";
    } else {
      EXPECT_LT(std::abs(s.front()), 1e-3f) << "starts with a click";
      EXPECT_LT(std::abs(s.back()), 1e-3f) << "ends with a click";
    }
  }
}

TEST(SynthClipsTest, ClipsAreMadeOnceAndMatchTheirPureSamples) {
  // Comparing shared pointers compares addresses, so this holds only if both calls return the same
  // clip object.
  EXPECT_EQ(SynthClips::Coin(), SynthClips::Coin());
  EXPECT_EQ(SynthClips::MusicLoop(), SynthClips::MusicLoop());
  const auto coin = SynthClips::CoinSamples();
  // A second call must give equal contents, so the samples may not depend on state that changes
  // between calls.
  EXPECT_EQ(coin, SynthClips::CoinSamples());
  EXPECT_TRUE(std::ranges::equal(coin, SynthClips::Coin()->Samples()));
  EXPECT_TRUE(std::ranges::equal(SynthClips::StickPlacedSamples(), SynthClips::StickPlaced()->Samples()));
}

}  // namespace
}  // namespace kindling
