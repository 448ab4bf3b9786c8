#pragma once
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kindling {

// A sound in memory: mono float samples at 44.1 kHz. Sources and voices share it.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::vector<float> samples) : _name(std::move(name)), _samples(std::move(samples)) {}

  const std::string& Name() const { return _name; }
  std::span<const float> Samples() const { return _samples; }
  double LengthSeconds() const { return static_cast<double>(_samples.size()) / kSampleRate; }

 private:
  std::string _name;
  std::vector<float> _samples;
};

}  // namespace kindling
