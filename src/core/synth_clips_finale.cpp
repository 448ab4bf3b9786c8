#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/synth_clips.hpp"
#include "core/synth_voice.hpp"

// The finale's sounds: the big match struck, the picture catching, sticks crackling, candles
// taking their flame, rockets going up and bursting, confetti at a finished picture. Mostly
// shaped noise, so they read as fire and air rather than notes.
namespace kindling {

using namespace synth;

namespace {

// Noise between two one-pole low passes: `bright` (0..1, the share of each new sample) sets the
// top of the band, `dark` its bottom. `level(t)` shapes it, t in seconds from `start`.
template <class Level>
void AddBand(std::vector<float>& into, Noise& noise, double start, double seconds, double bright, double dark,
             Level level) {
  double upper = 0, lower = 0;
  const std::size_t first = static_cast<std::size_t>(std::lround(start * kRate));
  const std::size_t count = SampleCount(seconds);
  for (std::size_t i = 0; i < count && first + i < into.size(); ++i) {
    const double white = noise.Next();
    upper += bright * (white - upper);
    lower += dark * (white - lower);
    const double t = static_cast<double>(i) / kRate;
    into[first + i] += static_cast<float>(level(t) * (upper - lower));
  }
}

// A rise of `attack`, a fall with time constant `decay`, and a fade to nothing by `seconds`.
auto Swell(double attack, double decay, double seconds) {
  return [=](double t) { return Ramp(t, attack) * std::exp(-t / decay) * Ramp(seconds - t, std::min(0.05, seconds / 3)); };
}

// Little pops, as wood splitting in a flame: short tones at seeded times between `from` and
// `to`, each at its own pitch and loudness.
void AddPops(std::vector<float>& into, Noise& noise, int count, double from, double to, double amplitude) {
  for (int i = 0; i < count; ++i) {
    const double start = from + (to - from) * (0.5 + 0.5 * noise.Next());
    const double pitch = 900 + 400 * noise.Next();
    const Tone pop{.start = start, .frequency = pitch, .sweepTo = pitch * 0.6, .length = 0.03, .attack = 0.0008,
                   .decay = 0.006, .release = 0.01, .amplitude = amplitude * (0.6 + 0.4 * noise.Next())};
    Render(into, pop, false);
  }
}

std::vector<float> Silence(double seconds) { return std::vector<float>(SampleCount(seconds), 0.0f); }

}  // namespace

std::vector<float> SynthClips::MatchStrikeSamples() {
  constexpr double kLength = 0.7;
  std::vector<float> samples = Silence(kLength);
  Noise noise(0x51A7C0DEu);
  // The scratch along the box: bright noise, rough at the rate the head skips over the grain.
  AddBand(samples, noise, 0.0, 0.16, 0.1, 0.03, [](double t) {
    return 0.6 * Ramp(t, 0.004) * Ramp(0.16 - t, 0.03) * (0.65 + 0.35 * std::sin(kTwoPi * 70 * t));
  });
  // The head flares: a soft roar that swells and dies down to the match's own small flame.
  AddBand(samples, noise, 0.1, kLength - 0.1, 0.1, 0.01, Swell(0.04, 0.18, kLength - 0.1));
  Normalize(samples, 0.6f);
  return samples;
}

std::vector<float> SynthClips::FireCatchSamples() {
  constexpr double kLength = 1.1;
  std::vector<float> samples = Silence(kLength);
  Noise noise(0xF1AE5EEDu);
  AddBand(samples, noise, 0.0, kLength, 0.12, 0.004, Swell(0.3, 0.45, kLength));
  // The warm body of a fire taking hold.
  const Tone rumble{.frequency = 75, .sweepTo = 52, .length = kLength, .attack = 0.25, .decay = 0.5, .release = 0.3,
                    .amplitude = 0.3, .second = 0.4};
  Render(samples, rumble, false);
  AddPops(samples, noise, 4, 0.35, 0.95, 0.25);
  Normalize(samples, 0.65f);
  return samples;
}

std::vector<float> SynthClips::CrackleSamples() {
  constexpr double kLength = 0.45;
  std::vector<float> samples = Silence(kLength);
  Noise noise(0xC7AC41E5u);
  AddBand(samples, noise, 0.0, kLength, 0.1, 0.01, Swell(0.05, 0.25, kLength));
  AddPops(samples, noise, 6, 0.02, 0.38, 1.0);
  Normalize(samples, 0.5f);
  return samples;
}

std::vector<float> SynthClips::CandleLitSamples() {
  constexpr double kLength = 0.4;
  std::vector<float> samples = Silence(kLength);
  Noise noise(0xCA4D1E00u);
  // The wick takes the flame with a breath...
  AddBand(samples, noise, 0.0, 0.12, 0.25, 0.03, Swell(0.01, 0.03, 0.12));
  // ...and a small glassy ring.
  const Tone ring{.start = 0.02, .frequency = MidiToHz(81), .length = kLength - 0.02, .attack = 0.006, .decay = 0.12,
                  .release = 0.1, .amplitude = 0.35, .second = 0.15};
  Render(samples, ring, false);
  Normalize(samples, 0.45f);
  return samples;
}

std::vector<float> SynthClips::RocketLaunchSamples() {
  constexpr double kLength = 0.75;
  std::vector<float> samples = Silence(kLength);
  Noise noise(0x20CE7001u);
  AddBand(samples, noise, 0.0, kLength, 0.15, 0.02, Swell(0.03, 0.3, kLength));
  const Tone whistle{.frequency = 620, .sweepTo = 1400, .length = kLength, .attack = 0.05, .decay = 0.5, .release = 0.2,
                     .amplitude = 0.12};
  Render(samples, whistle, false);
  Normalize(samples, 0.5f);
  return samples;
}

std::vector<float> SynthClips::RocketBurstSamples() {
  constexpr double kLength = 1.0;
  std::vector<float> samples = Silence(kLength);
  Noise noise(0xB0057123u);
  const Tone boom{.frequency = 120, .sweepTo = 38, .length = 0.6, .attack = 0.003, .decay = 0.15, .release = 0.2,
                  .amplitude = 0.8, .second = 0.3};
  Render(samples, boom, false);
  AddBand(samples, noise, 0.0, 0.5, 0.15, 0.005, Swell(0.004, 0.1, 0.5));
  // The stars crackle as they fall.
  AddPops(samples, noise, 10, 0.15, 0.9, 0.35);
  Normalize(samples, 0.65f);
  return samples;
}

std::vector<float> SynthClips::ConfettiSamples() {
  constexpr double kLength = 0.8;
  std::vector<float> samples = Silence(kLength);
  Noise noise(0xC0F3771u);
  // A pop and the paper's rustle as it falls...
  AddBand(samples, noise, 0.0, kLength, 0.16, 0.04, [](double t) {
    return Ramp(t, 0.003) * (0.15 + 0.85 * std::exp(-t / 0.03)) * Ramp(kLength - t, 0.2) *
           (0.6 + 0.4 * std::sin(kTwoPi * 13 * t));
  });
  // ...under a quick rising major chord.
  int step = 0;
  for (int note : {72, 76, 79, 84}) {
    const Tone pluck{.start = 0.03 + 0.06 * step++, .frequency = MidiToHz(note), .length = 0.45, .attack = 0.003,
                     .decay = 0.12, .release = 0.12, .amplitude = 0.3, .second = 0.2};
    Render(samples, pluck, false);
  }
  Normalize(samples, 0.55f);
  return samples;
}

std::shared_ptr<const AudioClip> SynthClips::MatchStrike() {
  static const auto clip = MakeClip("match_strike", &MatchStrikeSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::FireCatch() {
  static const auto clip = MakeClip("fire_catch", &FireCatchSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::Crackle() {
  static const auto clip = MakeClip("crackle", &CrackleSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::CandleLit() {
  static const auto clip = MakeClip("candle_lit", &CandleLitSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::RocketLaunch() {
  static const auto clip = MakeClip("rocket_launch", &RocketLaunchSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::RocketBurst() {
  static const auto clip = MakeClip("rocket_burst", &RocketBurstSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::Confetti() {
  static const auto clip = MakeClip("confetti", &ConfettiSamples);
  return clip;
}

}  // namespace kindling
