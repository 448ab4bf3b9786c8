#pragma once
#include <array>
#include <cstddef>
#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/haptics.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class AudioSource;
class SettingsScript;

// The finale's sounds, in the order of `SoundManager::finaleSounds`.
enum class FinaleSound { MatchStrike, FireCatch, Crackle, CandleLit, RocketLaunch, RocketBurst, Confetti };
constexpr std::size_t kFinaleSoundCount = 7;

// Plays the game's sound effects and music, and the short vibrations that go with taps and
// rewards. Fire and forget: callers never wait. Every effect checks the player's switch at
// the moment it plays. Public fields are set with the scene (sources of the same scene).
class SoundManager : public Component {
 public:
  // The most recently created one.
  static inline SoundManager* instance = nullptr;

  static constexpr float kMusicVolume = 0.1f;
  static constexpr int kVibrationMilliseconds = 5;
  // The level-up pulses start after this long, in game time.
  static constexpr double kLevelUpDelaySeconds = 1.0;
  // A finale sound starts again only this much game time after it last started: a picture of
  // 258 sticks lit one every 0.05 s crackles as one fire, not as 258 voices.
  static constexpr double kFinaleRepeatSeconds = 0.12;

  AudioSource* buttonClickSource = nullptr;
  AudioSource* moneySource = nullptr;
  AudioSource* moneySource2 = nullptr;
  AudioSource* gameMusicSound = nullptr;
  std::shared_ptr<const AudioClip> tapSound;
  std::shared_ptr<const AudioClip> moneySound;
  std::shared_ptr<const AudioClip> rockPlacement;
  std::shared_ptr<const AudioClip> pickUpSound;
  std::shared_ptr<const AudioClip> closeButtonSound;
  std::shared_ptr<const AudioClip> gameSound;  // the music
  AudioSource* finaleSource = nullptr;
  std::array<std::shared_ptr<const AudioClip>, kFinaleSoundCount> finaleSounds;
  SettingsScript* settings = nullptr;

  void OnCreated() override;
  void OnDestroyed() override;

  // The music, looping, quietly. Whoever calls it has checked the sound switch.
  void PlaySounds();
  void StopSounds();
  bool IsMusicPlaying() const;

  // One-shots on the money source, only while sound is on.
  void PlayButtonCloseSound();
  void PlaySoundMoney();
  void PlayRockPlacement();
  void PlayPickUp();
  // One of the finale's sounds on the finale source, while sound is on and unless the same one
  // started less than kFinaleRepeatSeconds ago.
  void PlayFinale(FinaleSound sound);

  // A short buzz for taps and panel changes, while vibration is on. `value` is not used:
  // every caller gets the same length.
  void PlayVibration(int value);
  // The reward flourish: the tap sound now, and after a second `numberOfImpacts` pulses of
  // `impactValue`, a `_wait` apart. Each call runs its own pulses, beside any still going.
  void PlayOnLevelUp(HapticImpact impactValue, int numberOfImpacts);

  const char* DescribedName() const override { return "SoundManager"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void PlayOnMoneySource(const std::shared_ptr<const AudioClip>& clip);
  Sequence LevelUpPulses(HapticImpact impactValue, int numberOfImpacts);

  float _wait = 0.1f;
  std::array<double, kFinaleSoundCount> _finaleStartedAt{};
  std::array<bool, kFinaleSoundCount> _finaleStarted{};
};

}  // namespace kindling
