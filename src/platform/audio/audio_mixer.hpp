#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace kindling {

// A playing sound; 0 is none. Ids of voices that ended are never mistaken for new ones.
using VoiceId = std::uint32_t;

struct VoiceSettings {
  float volume = 1;
  bool loop = false;
  bool muted = false;  // keeps playing, silent
  bool operator==(const VoiceSettings&) const = default;
};

// The back end that turns voices into sound: the null mixer here (headless, tests), the
// desktop and browser ones elsewhere. Audio sources talk to it; game code talks to sources.
class AudioMixer {
 public:
  virtual ~AudioMixer() = default;

  // Plays the clip from its start; 0 when there is nothing to play.
  virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void Change(VoiceId voice, const VoiceSettings& settings) = 0;
  // Started, not stopped and not played to its end (a paused voice is still active).
  virtual bool IsActive(VoiceId voice) const = 0;
  virtual bool IsPaused(VoiceId voice) const = 0;
  // Seconds into the clip.
  virtual double Position(VoiceId voice) const = 0;

  // Holds every voice where it is (a full-screen ad) and lets them go on afterwards.
  virtual void SetAllPaused(bool paused) = 0;
  virtual bool AllPaused() const = 0;

  // What a script reads to tell that sound plays: how many one-shots (starts that do not loop)
  // there were, and the clip that loops now ("" when none).
  virtual std::uint64_t OneShotsStarted() const = 0;
  virtual std::string LoopingClip() const = 0;
  // The clips of the last one-shots, oldest first, at most kRecentOneShots.
  static constexpr std::size_t kRecentOneShots = 16;
  virtual std::vector<std::string> RecentOneShots() const = 0;
};

}  // namespace kindling
