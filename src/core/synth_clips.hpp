#pragma once
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace kindling {

// The game's sounds, made in code: a few short effects and a quiet music loop. The *Samples
// functions are pure (same samples on every call, mono at AudioClip::kSampleRate); the clip
// getters build each clip once on first use and share it after, so scenes that are rebuilt
// every level do not synthesise again.
class SynthClips {
 public:
  // A soft blip for taps and buttons.
  static std::vector<float> TapSamples();
  // A two-note chime for money rewards.
  static std::vector<float> CoinSamples();
  // A short wooden knock when a stick is laid.
  static std::vector<float> StickPlacedSamples();
  // A rising chirp when a worker takes a stick.
  static std::vector<float> PickUpSamples();
  // A falling chirp for closing panels.
  static std::vector<float> CloseSamples();
  // Four bars of gentle chords and plucks that loop without a seam; quiet enough at the
  // music volume to sit under the effects.
  static std::vector<float> MusicLoopSamples();

  static std::shared_ptr<const AudioClip> Tap();
  static std::shared_ptr<const AudioClip> Coin();
  static std::shared_ptr<const AudioClip> StickPlaced();
  static std::shared_ptr<const AudioClip> PickUp();
  static std::shared_ptr<const AudioClip> Close();
  static std::shared_ptr<const AudioClip> MusicLoop();
};

}  // namespace kindling
