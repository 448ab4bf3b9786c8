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
    Tone pop;
    pop.start = from + (to - from) * (0.5 + 0.5 * noise.Next());
    pop.frequency = 900 + 400 * noise.Next();
    pop.sweepTo = pop.frequency * 0.6;
    pop.length = 0.03;
    pop.attack = 0.0008;
    pop.decay = 0.006;
    pop.release = 0.01;
    pop.amplitude = amplitude * (0.6 + 0.4 * noise.Next());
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
  Tone rumble;
  rumble.frequency = 75;
  rumble.sweepTo = 52;
  rumble.length = kLength;
  rumble.attack = 0.25;
  rumble.decay = 0.5;
  rumble.release = 0.3;
  rumble.amplitude = 0.3;
  rumble.second = 0.4;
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
  Tone ring;
  ring.start = 0.02;
  ring.frequency = MidiToHz(81);
  ring.length = kLength - 0.02;
  ring.attack = 0.006;
  ring.decay = 0.12;
  ring.release = 0.1;
  ring.amplitude = 0.35;
  ring.second = 0.15;
  Render(samples, ring, false);
  Normalize(samples, 0.45f);
  return samples;
}

std::vector<float> SynthClips::RocketLaunchSamples() {
  constexpr double kLength = 0.75;
  std::vector<float> samples = Silence(kLength);
  Noise noise(0x20CE7001u);
  AddBand(samples, noise, 0.0, kLength, 0.15, 0.02, Swell(0.03, 0.3, kLength));
  Tone whistle;
  whistle.frequency = 620;
  whistle.sweepTo = 1400;
  whistle.length = kLength;
  whistle.attack = 0.05;
  whistle.decay = 0.5;
  whistle.release = 0.2;
  whistle.amplitude = 0.12;
  Render(samples, whistle, false);
  Normalize(samples, 0.5f);
  return samples;
}

std::vector<float> SynthClips::RocketBurstSamples() {
  constexpr double kLength = 1.0;
  std::vector<float> samples = Silence(kLength);
  Noise noise(0xB0057123u);
  Tone boom;
  boom.frequency = 120;
  boom.sweepTo = 38;
  boom.length = 0.6;
  boom.attack = 0.003;
  boom.decay = 0.15;
  boom.release = 0.2;
  boom.amplitude = 0.8;
  boom.second = 0.3;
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
    Tone pluck;
    pluck.start = 0.03 + 0.06 * step++;
    pluck.frequency = MidiToHz(note);
    pluck.length = 0.45;
    pluck.attack = 0.003;
    pluck.decay = 0.12;
    pluck.release = 0.12;
    pluck.amplitude = 0.3;
    pluck.second = 0.2;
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
