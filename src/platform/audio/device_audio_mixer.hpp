#pragma once
#include "platform/audio/null_audio_mixer.hpp"

namespace kindling {

// Base of the mixers that make real sound: the bookkeeping (which voice is active, where it
// is, what is paused, what was played) is a null mixer's on real time, so every back end
// answers alike; a device mixer only makes its sound follow it.
class DeviceAudioMixer : public AudioMixer {
 public:
  bool IsActive(VoiceId voice) const override { return book.IsActive(voice); }
  bool IsPaused(VoiceId voice) const override { return book.IsPaused(voice); }
  double Position(VoiceId voice) const override { return book.Position(voice); }
  bool AllPaused() const override { return book.AllPaused(); }
  std::uint64_t OneShotsStarted() const override { return book.OneShotsStarted(); }
  std::string LoopingClip() const override { return book.LoopingClip(); }
  std::vector<std::string> RecentOneShots() const override { return book.RecentOneShots(); }

 protected:
  NullAudioMixer book;
};

}  // namespace kindling
