/*
 * Plays the game's music and one-shot sounds through audio sources set with the scene, and its
 * vibrations through Haptics. Callers reach the component through the shared instance pointer,
 * which is set on creation and cleared on destruction. The effect methods read the player's sound
 * or vibration switch from the store through SettingsScript, so nothing here caches a switch.
 * Starting the music is the exception: it leaves that check to its caller. A source that was not
 * set silences its sounds instead of failing.
 */
#include "core/sound_manager.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "core/settings_script.hpp"
#include "platform/app/app.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {

nlohmann::json NameOf(const AudioSource* source) {
  return source ? nlohmann::json(source->Object().name) : nlohmann::json(nullptr);
}

nlohmann::json NameOf(const std::shared_ptr<const AudioClip>& clip) {
  return clip ? nlohmann::json(clip->Name()) : nlohmann::json(nullptr);
}

}  // namespace

void SoundManager::OnCreated() {
  instance = this;
  // A scene that forgot a source or clip plays silence there; say so once, not per sound.
  std::string missing;
  // Builds one comma-separated list, such as "moneySource, tapSound". An empty finale slot adds
  // the name finaleSounds once per slot, so two empty slots list it twice.
  const auto note = [&missing](bool set, const char* field) {
    if (set) return;
    missing += missing.empty() ? "" : ", ";
    missing += field;
  };
  note(buttonClickSource != nullptr, "buttonClickSource");
  note(moneySource != nullptr, "moneySource");
  note(gameMusicSound != nullptr, "gameMusicSound");
  note(tapSound != nullptr, "tapSound");
  note(moneySound != nullptr, "moneySound");
  note(rockPlacement != nullptr, "rockPlacement");
  note(pickUpSound != nullptr, "pickUpSound");
  note(closeButtonSound != nullptr, "closeButtonSound");
  note(gameSound != nullptr, "gameSound");
  note(finaleSource != nullptr, "finaleSource");
  for (const auto& clip : finaleSounds) note(clip != nullptr, "finaleSounds");
  if (!missing.empty()) Log::Warning("SoundManager: not set with the scene: " + missing);
}

void SoundManager::OnDestroyed() {
  // When the next scene's manager is created before this one goes, the pointer already names the
  // newer one; clearing it without the comparison would silence the new scene.
  if (instance == this) instance = nullptr;
}

void SoundManager::PlaySounds() {
  if (!gameMusicSound) return;
  // Clip, volume and loop are set again on each start, before Play, so the music does not depend
  // on how the scene configured the source.
  gameMusicSound->clip = gameSound;
  gameMusicSound->volume = kMusicVolume;
  gameMusicSound->loop = true;
  gameMusicSound->Play();
}

void SoundManager::StopSounds() {
  if (gameMusicSound) gameMusicSound->Stop();
}

bool SoundManager::IsMusicPlaying() const { return gameMusicSound && gameMusicSound->IsPlaying(); }

// The shared path of the money source's one-shots. The switch is read per call, so turning sound
// off affects the next effect without telling this component.
void SoundManager::PlayOnMoneySource(const std::shared_ptr<const AudioClip>& clip) {
  if (moneySource && SettingsScript::IsSoundOn()) moneySource->PlayOneShot(clip);
}

void SoundManager::PlayButtonCloseSound() { PlayOnMoneySource(closeButtonSound); }

void SoundManager::PlaySoundMoney() { PlayOnMoneySource(moneySound); }

void SoundManager::PlayRockPlacement() { PlayOnMoneySource(rockPlacement); }

void SoundManager::PlayPickUp() { PlayOnMoneySource(pickUpSound); }

void SoundManager::PlayFinale(FinaleSound sound) {
  const auto at = static_cast<std::size_t>(sound);
  // The index is checked before it reaches the finale arrays; a negative enum value turns into a
  // huge unsigned one and is refused by the same comparison.
  if (!finaleSource || at >= kFinaleSoundCount || !SettingsScript::IsSoundOn()) return;
  const double now = App::Current().clock.Time();
  // The flag is needed because the start times begin at 0: a first sound at 0.05 s would otherwise
  // look like a repeat. Skipped calls leave the start time alone, so a steady stream keeps
  // sounding: with calls every 0.05 s, one at 0 plays, those at 0.05 and 0.10 are dropped, and
  // 0.15 plays.
  if (_finaleStarted[at] && now - _finaleStartedAt[at] < kFinaleRepeatSeconds) return;
  _finaleStarted[at] = true;
  _finaleStartedAt[at] = now;
  finaleSource->PlayOneShot(finaleSounds[at]);
}

void SoundManager::PlayVibration(int /*value*/) {
  if (SettingsScript::IsVibrationOn()) Haptics::Current().Vibrate(kVibrationMilliseconds);
}

void SoundManager::PlayOnLevelUp(HapticImpact impactValue, int numberOfImpacts) {
  // Sound and vibration are decided separately, so either can play without the other. A count of
  // zero or less still gives the tap sound but starts no pulses.
  if (buttonClickSource && SettingsScript::IsSoundOn()) buttonClickSource->PlayOneShot(tapSound);
  // Checked against exactly 1 like every other switch read, so an odd stored value is off here too.
  if (SettingsScript::IsVibrationOn() && numberOfImpacts > 0) StartSequence(LevelUpPulses(impactValue, numberOfImpacts));
}

// A coroutine that hands control back at each wait. With three impacts and a wait of 0.1 s the
// pulses come about 1.0, 1.1 and 1.2 s after the start.
Sequence SoundManager::LevelUpPulses(HapticImpact impactValue, int numberOfImpacts) {
  co_await WaitFor(kLevelUpDelaySeconds);
  for (int i = 0; i < numberOfImpacts; ++i) {
    Haptics::Current().Impact(impactValue);
    co_await WaitFor(_wait);
  }
}

void SoundManager::Describe(nlohmann::json& out) const {
  out["isInstance"] = instance == this;
  out["soundOn"] = SettingsScript::IsSoundOn();
  out["vibrationOn"] = SettingsScript::IsVibrationOn();
  out["musicPlaying"] = IsMusicPlaying();
  out["buttonClickSource"] = NameOf(buttonClickSource);
  out["moneySource"] = NameOf(moneySource);
  out["moneySource2"] = NameOf(moneySource2);
  out["gameMusicSound"] = NameOf(gameMusicSound);
  out["tapSound"] = NameOf(tapSound);
  out["moneySound"] = NameOf(moneySound);
  out["rockPlacement"] = NameOf(rockPlacement);
  out["pickUpSound"] = NameOf(pickUpSound);
  out["closeButtonSound"] = NameOf(closeButtonSound);
  out["gameSound"] = NameOf(gameSound);
  out["finaleSource"] = NameOf(finaleSource);
  // Binds to the array inside the output, so the loop fills it in place; empty slots become null
  // and positions still match FinaleSound.
  nlohmann::json& finale = out["finaleSounds"] = nlohmann::json::array();
  for (const auto& clip : finaleSounds) finale.push_back(NameOf(clip));
  out["settings"] = settings != nullptr;
  out["_wait"] = _wait;
}

}  // namespace kindling
