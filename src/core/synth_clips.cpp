#include "core/synth_clips.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "core/synth_voice.hpp"

namespace kindling {
using namespace synth;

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
  Noise noise(0x2545F491u);
  double filtered = 0;
  const std::size_t noiseCount = SampleCount(0.03);
  for (std::size_t i = 0; i < noiseCount && i < samples.size(); ++i) {
    filtered += 0.15 * (noise.Next() - filtered);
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
  static const auto clip = MakeClip("tap", &TapSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::Coin() {
  static const auto clip = MakeClip("coin", &CoinSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::StickPlaced() {
  static const auto clip = MakeClip("stick_placed", &StickPlacedSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::PickUp() {
  static const auto clip = MakeClip("pick_up", &PickUpSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::Close() {
  static const auto clip = MakeClip("close", &CloseSamples);
  return clip;
}

std::shared_ptr<const AudioClip> SynthClips::MusicLoop() {
  static const auto clip = MakeClip("music", &MusicLoopSamples);
  return clip;
}

}  // namespace kindling
