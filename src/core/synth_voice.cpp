/*
 * Mixes enveloped tones into mono float buffers and turns sample makers into clips. A sound is
 * built by adding tones with Render to a buffer that starts silent, then scaling once with
 * Normalize, because overlapping tones sum without a limit. Blip does both for one tone. Each
 * Noise carries its own state, so the order of Next calls decides which values a caller gets.
 */
#include "core/synth_voice.hpp"

#include <algorithm>
#include <cmath>

namespace kindling::synth {

std::size_t SampleCount(double seconds) { return static_cast<std::size_t>(std::ceil(seconds * kRate)); }

double Ramp(double t, double seconds) {
  if (t <= 0) return 0;
  if (t >= seconds) return 1;
  const double x = t / seconds;
  return x * x * (3.0 - 2.0 * x);
}

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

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
      // In the 8 s music loop the last bar's pads start at 6 s and run 2.6 s, so their final 0.6 s
      // is added to the start.
      if (!wrap) break;
      at %= size;
    }
    const double t = static_cast<double>(i) / kRate;
    const double envelope = Ramp(t, tone.attack) * Ramp(tone.length - t, tone.release) * level;
    const double s1 = im;
    // Double and triple angle identities give both harmonics from the one phasor, with no further
    // sine calls.
    const double s2 = 2.0 * im * re;
    const double s3 = im * (3.0 - 4.0 * im * im);
    into[at] += static_cast<float>(tone.amplitude * envelope * (s1 + tone.second * s2 + tone.third * s3));

    if (sweeping) {
      // Only the step changes, so the phase never jumps; a sweep from 880 to 440 Hz passes about
      // 622 Hz halfway.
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

void Normalize(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  // Silence stays as it is; scaling it would divide by zero.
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

std::shared_ptr<const AudioClip> MakeClip(const char* name, std::vector<float> (*make)()) {
  return std::make_shared<AudioClip>(name, make);
}

double Noise::Next() {
  // Unsigned arithmetic wraps modulo 2^32; the top 24 bits then map onto -1 up to just below 1.
  _seed = _seed * 1664525u + 1013904223u;
  return static_cast<double>(_seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
}

}  // namespace kindling::synth
