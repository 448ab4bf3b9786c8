#include "core/synth_clips.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace kindling {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::size_t SampleCount(double seconds) { return static_cast<std::size_t>(std::ceil(seconds * kRate)); }

// 0 to 1 along a smoothstep, flat at both ends: every start and end is a slope, never a
// step, so nothing clicks. A polynomial, as it runs for millions of samples.
double Ramp(double t, double seconds) {
  if (t <= 0) return 0;
  if (t >= seconds) return 1;
  const double x = t / seconds;
  return x * x * (3.0 - 2.0 * x);
}

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Tone {
  double start = 0;        // seconds into the buffer
  double frequency = 440;  // Hz at the start
  double sweepTo = 0;      // Hz at the end of an exponential sweep; 0 holds the pitch
  double length = 0.1;     // seconds; the tone has faded to nothing by then
  double attack = 0.005;
  double decay = 0;        // time constant of the exponential fall; 0 holds the level
  double release = 0.02;   // the fade before `length`
  double amplitude = 1;
  double second = 0;       // levels of the 2nd and 3rd harmonics against the fundamental
  double third = 0;
};

// Adds one tone. `wrap` folds whatever runs past the end back onto the start, which is what
// makes a loop seamless: a note ringing over the loop point carries on at the top.
void Render(std::vector<float>& into, const Tone& tone, bool wrap) {
  const std::size_t size = into.size();
  if (size == 0) return;
  const std::size_t count = SampleCount(tone.length);
  const std::size_t first = static_cast<std::size_t>(std::lround(tone.start * kRate));
  const double decayStep = tone.decay > 0 ? std::exp(-1.0 / (tone.decay * kRate)) : 1.0;
  const bool sweeping = tone.sweepTo > 0 && tone.sweepTo != tone.frequency;
  const double sweepRatio = sweeping ? tone.sweepTo / tone.frequency : 1.0;

  // A rotating phasor instead of a sine call per sample: the music loop has millions of them.
  double re = 1, im = 0;
  double stepRe = std::cos(kTwoPi * tone.frequency / kRate);
  double stepIm = std::sin(kTwoPi * tone.frequency / kRate);
  double level = 1;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = first + i;
    if (at >= size) {
      if (!wrap) break;
      at %= size;
    }
    const double t = static_cast<double>(i) / kRate;
    const double envelope = Ramp(t, tone.attack) * Ramp(tone.length - t, tone.release) * level;
    const double s1 = im;
    const double s2 = 2.0 * im * re;
    const double s3 = im * (3.0 - 4.0 * im * im);
    into[at] += static_cast<float>(tone.amplitude * envelope * (s1 + tone.second * s2 + tone.third * s3));

    if (sweeping) {
      const double hz = tone.frequency * std::pow(sweepRatio, t / tone.length);
      stepRe = std::cos(kTwoPi * hz / kRate);
      stepIm = std::sin(kTwoPi * hz / kRate);
    }
    const double nextRe = re * stepRe - im * stepIm;
    im = re * stepIm + im * stepRe;
    re = nextRe;
    if ((i & 511) == 511) {  // rounding would slowly grow or shrink the phasor
      const double length = std::hypot(re, im);
      re /= length;
      im /= length;
    }
    level *= decayStep;
  }
}

// Scales the loudest sample to `peak`.
void Normalize(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0) return;
  const float scale = peak / loudest;
  for (float& s : samples) s *= scale;
}

std::vector<float> Blip(double seconds, const Tone& tone, float peak) {
  std::vector<float> samples(SampleCount(seconds), 0.0f);
  Render(samples, tone, false);
  Normalize(samples, peak);
  return samples;
}

std::shared_ptr<const AudioClip> Make(const char* name, std::vector<float> (*samples)()) {
  return std::make_shared<AudioClip>(name, samples());
}

}  // namespace

std::vector<float> SynthClips::TapSamples() {
  Tone tone;
  tone.frequency = 1500;
  tone.sweepTo = 1100;
  tone.length = 0.06;
  tone.attack = 0.0015;
  tone.decay = 0.015;
  tone.release = 0.012;
  tone.second = 0.2;
  return Blip(tone.length, tone, 0.55f);
}

std::vector<float> SynthClips::CoinSamples() {
  // B5 then E6: the short first note rings on under the second.
  std::vector<float> samples(SampleCount(0.4), 0.0f);
  Tone low;
  low.frequency = MidiToHz(83);
  low.length = 0.13;
  low.attack = 0.002;
  low.decay = 0.05;
  low.release = 0.04;
  low.second = 0.3;
  low.third = 0.08;
  Render(samples, low, false);
  Tone high = low;
  high.start = 0.07;
  high.frequency = MidiToHz(88);
  high.length = 0.33;
  high.decay = 0.12;
  high.release = 0.1;
  Render(samples, high, false);
  Normalize(samples, 0.6f);
  return samples;
}

std::vector<float> SynthClips::StickPlacedSamples() {
  constexpr double kLength = 0.1;
  std::vector<float> samples(SampleCount(kLength), 0.0f);
  Tone body;
  body.frequency = 300;
  body.sweepTo = 170;
  body.length = kLength;
  body.attack = 0.001;
  body.decay = 0.03;
  body.release = 0.03;
  body.second = 0.15;
  Render(samples, body, false);
  // Wood rings at an uneven overtone, briefly.
  Tone knock = body;
  knock.frequency = 300 * 2.76;
  knock.sweepTo = 170 * 2.76;
  knock.decay = 0.012;
  knock.amplitude = 0.4;
  knock.second = 0;
  Render(samples, knock, false);
  // A dull scrape of filtered noise for the contact; a fixed seed keeps the clip the same.
  std::uint32_t seed = 0x2545F491u;
  double filtered = 0;
  const std::size_t noiseCount = SampleCount(0.03);
  for (std::size_t i = 0; i < noiseCount && i < samples.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    filtered += 0.15 * (white - filtered);
    const double t = static_cast<double>(i) / kRate;
    const double envelope = Ramp(t, 0.001) * std::exp(-t / 0.006) * Ramp(0.03 - t, 0.01);
    samples[i] += static_cast<float>(0.5 * envelope * filtered);
  }
  Normalize(samples, 0.65f);
  return samples;
}

std::vector<float> SynthClips::PickUpSamples() {
  Tone tone;
  tone.frequency = 480;
  tone.sweepTo = 900;
  tone.length = 0.11;
  tone.attack = 0.004;
  tone.decay = 0.05;
  tone.release = 0.03;
  tone.third = 0.12;
  return Blip(tone.length, tone, 0.6f);
}

std::vector<float> SynthClips::CloseSamples() {
  Tone tone;
  tone.frequency = 880;
  tone.sweepTo = 440;
  tone.length = 0.13;
  tone.attack = 0.003;
  tone.decay = 0.06;
  tone.release = 0.04;
  tone.second = 0.15;
  return Blip(tone.length, tone, 0.6f);
}

std::vector<float> SynthClips::MusicLoopSamples() {
  constexpr double kBeat = 0.5;  // 120 beats a minute
  constexpr int kBars = 4;
  constexpr double kBar = 4 * kBeat;
  // C, A minor, F, G: root, third and fifth as MIDI notes.
  constexpr std::array<std::array<int, 3>, kBars> kChords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
  constexpr std::array<int, 8> kArpeggio{0, 1, 2, 3, 2, 1, 0, 1};  // 3: the root an octave up

  std::vector<float> samples(SampleCount(kBars * kBar), 0.0f);
  for (int bar = 0; bar < kBars; ++bar) {
    const double barStart = bar * kBar;
    const auto& chord = kChords[static_cast<std::size_t>(bar)];

    // Pad: each chord tone as two slightly detuned voices, swelling in and out across the bar.
    for (int note : chord) {
      for (double detune : {0.9985, 1.0015}) {
        Tone pad;
        pad.start = barStart;
        pad.frequency = MidiToHz(note) * detune;
        pad.length = kBar + 0.6;
        pad.attack = 0.35;
        pad.release = 0.6;
        pad.amplitude = 0.12;
        pad.second = 0.1;
        Render(samples, pad, true);
      }
    }

    // Bass on beats one and three.
    for (int beat : {0, 2}) {
      Tone bass;
      bass.start = barStart + beat * kBeat;
      bass.frequency = MidiToHz(chord[0] - 12);
      bass.length = 0.9;
      bass.attack = 0.01;
      bass.decay = 0.5;
      bass.release = 0.3;
      bass.amplitude = 0.25;
      bass.second = 0.3;
      Render(samples, bass, true);
    }

    // Plucked eighth notes two octaves over the pad.
    for (std::size_t step = 0; step < kArpeggio.size(); ++step) {
      const int index = kArpeggio[step];
      const int note = (index == 3 ? chord[0] + 12 : chord[static_cast<std::size_t>(index)]) + 12;
      Tone pluck;
      pluck.start = barStart + static_cast<double>(step) * kBeat / 2;
      pluck.frequency = MidiToHz(note);
      pluck.length = 0.7;
      pluck.attack = 0.004;
      pluck.decay = 0.16;
      pluck.release = 0.2;
      pluck.amplitude = 0.18;
      pluck.second = 0.25;
      pluck.third = 0.05;
      Render(samples, pluck, true);
    }
  }
  Normalize(samples, 0.8f);
  return samples;
}

// Function-local statics: built once, on first use, safely even if two threads ask at once.
std::shared_ptr<const AudioClip> SynthClips::Tap() {
  static const auto clip = Make("tap", &TapSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::Coin() {
  static const auto clip = Make("coin", &CoinSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::StickPlaced() {
  static const auto clip = Make("stick_placed", &StickPlacedSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::PickUp() {
  static const auto clip = Make("pick_up", &PickUpSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::Close() {
  static const auto clip = Make("close", &CloseSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::MusicLoop() {
  static const auto clip = Make("music", &MusicLoopSamples);
  return clip;
}

}  // namespace kindling
