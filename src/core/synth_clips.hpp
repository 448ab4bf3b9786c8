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

  // The finale: the big match struck; a picture catching fire; burning sticks crackling; a
  // candle taking its flame; a rocket going up; its burst; confetti over a finished picture.
  static std::vector<float> MatchStrikeSamples();
  static std::vector<float> FireCatchSamples();
  static std::vector<float> CrackleSamples();
  static std::vector<float> CandleLitSamples();
  static std::vector<float> RocketLaunchSamples();
  static std::vector<float> RocketBurstSamples();
  static std::vector<float> ConfettiSamples();

  static std::shared_ptr<const AudioClip> Tap();
  static std::shared_ptr<const AudioClip> Coin();
  static std::shared_ptr<const AudioClip> StickPlaced();
  static std::shared_ptr<const AudioClip> PickUp();
  static std::shared_ptr<const AudioClip> Close();
  static std::shared_ptr<const AudioClip> MusicLoop();
  static std::shared_ptr<const AudioClip> MatchStrike();
  static std::shared_ptr<const AudioClip> FireCatch();
  static std::shared_ptr<const AudioClip> Crackle();
  static std::shared_ptr<const AudioClip> CandleLit();
  static std::shared_ptr<const AudioClip> RocketLaunch();
  static std::shared_ptr<const AudioClip> RocketBurst();
  static std::shared_ptr<const AudioClip> Confetti();
};

}  // namespace kindling
