#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/recent_log.hpp"

namespace kindling {

// Makes no sound: voices only advance with time, and what was started is recorded.
class NullAudioMixer : public AudioMixer {
 public:
  using TimeSource = std::function<double()>;
  struct Played {
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    double at = 0;  // mixer seconds
  };
  static constexpr std::size_t kKeptPlays = 256;

  // Follows the real time of the running app.
  NullAudioMixer();
  // Any clock in seconds; going backwards (a new app) just stands still for that moment.
  explicit NullAudioMixer(TimeSource now);

  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Change(VoiceId voice, const VoiceSettings& settings) override;
  bool IsActive(VoiceId voice) const override;
  bool IsPaused(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void SetAllPaused(bool paused) override;
  bool AllPaused() const override { return _allPaused; }
  std::uint64_t OneShotsStarted() const override { return _oneShotsStarted; }
  std::string LoopingClip() const override;
  std::vector<std::string> RecentOneShots() const override;

  // The last kKeptPlays starts, oldest first, and how many there were in all.
  std::vector<Played> RecentPlays() const { return _plays.Items(); }
  std::uint64_t PlayCount() const { return _plays.Total(); }
  int RecentPlaysOf(std::string_view clipName) const;
  int ActiveVoices() const;
  VoiceSettings SettingsOf(VoiceId voice) const;
  void ClearRecord() { _plays.Clear(); }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    double playedBefore = 0;  // seconds played up to resumedAt
    double resumedAt = 0;
    bool paused = false;
    bool used = false;
    std::uint16_t generation = 0;
  };

  double Now() const;
  const Voice* Find(VoiceId id) const;
  Voice* Find(VoiceId id) { return const_cast<Voice*>(static_cast<const NullAudioMixer*>(this)->Find(id)); }
  bool Running(const Voice& v) const { return v.used && !v.paused && !_allPaused; }
  double PlayedSeconds(const Voice& v, double now) const;
  bool Finished(const Voice& v, double now) const;
  void Fold(Voice& v, double now);

  TimeSource _source;
  mutable double _time = 0;
  mutable double _lastSource = 0;
  mutable bool _sourceRead = false;
  std::vector<Voice> _voices;
  bool _allPaused = false;
  RecentLog<Played, kKeptPlays> _plays;
  std::uint64_t _oneShotsStarted = 0;
};

}  // namespace kindling
