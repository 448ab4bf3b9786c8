#pragma once
#include <span>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kindling {

// A sound in memory: mono float samples at 44.1 kHz. Sources and voices share it.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  using Maker = std::vector<float> (*)();

  AudioClip(std::string name, std::vector<float> samples) : _name(std::move(name)), _samples(std::move(samples)) {}
  // The samples are made the first time they or the length are asked for: a start makes only
  // the clips it plays (a headless run may never need the music's samples at all).
  AudioClip(std::string name, Maker make) : _name(std::move(name)), _make(make) {}

  const std::string& Name() const { return _name; }
  std::span<const float> Samples() const { return Made(); }
  double LengthSeconds() const { return static_cast<double>(Made().size()) / kSampleRate; }

 private:
  const std::vector<float>& Made() const {
    std::call_once(_made, [this] {
      if (_make) _samples = _make();
    });
    return _samples;
  }

  std::string _name;
  Maker _make = nullptr;
  mutable std::once_flag _made;
  mutable std::vector<float> _samples;
};

}  // namespace kindling
