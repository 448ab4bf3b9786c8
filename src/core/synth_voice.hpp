#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/audio_clip.hpp"

// The small synthesiser the game's clips are made with: tones with an envelope and a sweep,
// and seeded noise, mixed into mono buffers at AudioClip::kSampleRate.
namespace kindling::synth {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::size_t SampleCount(double seconds);
// 0 to 1 along a smoothstep, flat at both ends: every start and end is a slope, never a
// step, so nothing clicks. A polynomial, as it runs for millions of samples.
double Ramp(double t, double seconds);
double MidiToHz(int note);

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
void Render(std::vector<float>& into, const Tone& tone, bool wrap);

// Scales the loudest sample to `peak`.
void Normalize(std::vector<float>& samples, float peak);

// One tone alone in a buffer of `seconds`, its loudest sample at `peak`.
std::vector<float> Blip(double seconds, const Tone& tone, float peak);

// A named clip of the samples `make` gives, made when first needed.
std::shared_ptr<const AudioClip> MakeClip(const char* name, std::vector<float> (*make)());

// White noise from a fixed seed, so a clip made of it is the same on every build.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _seed(seed) {}
  // -1 to 1.
  double Next();

 private:
  std::uint32_t _seed;
};

}  // namespace kindling::synth
