/*
 * Sets up audio with two lifetimes. The sound manager belongs to the scene it is built in and gets
 * its sources, clips and settings here, while the haptics and mixer objects are handed to the
 * scene manager to survive scene loads. Each source is a child object of the sound manager, which
 * holds plain pointers to them.
 */
#include "scenes/sound_scene_builder.hpp"

#include "core/sound_manager.hpp"
#include "core/synth_clips.hpp"
#include "core/vibration_manager.hpp"
#include "platform/audio/audio_mixer_report.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/haptics_report.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {

// Effects sit well above the music (which the manager plays at its own low volume).
constexpr float kClickVolume = 0.8f;
// Shared by both money sources, so a coin sounds equally loud whichever of them plays it.
constexpr float kMoneyVolume = 0.6f;
// The finale is the payoff: it sounds out over the music.
constexpr float kFinaleVolume = 0.7f;

// One child object per source, so each has its own volume. The returned reference belongs to that
// child and lasts as long as it does.
AudioSource& Source(Scene& scene, SceneObject& parent, const char* name, float volume) {
  AudioSource& source = scene.CreateObject(name, &parent).AddComponent<AudioSource>();
  source.volume = volume;
  return source;
}

}  // namespace

void BuildSoundManager(Scene& scene, SettingsScript* settings) {
  SceneObject& object = scene.CreateObject("SoundManager");
  SoundManager& sound = object.AddComponent<SoundManager>();
  sound.buttonClickSource = &Source(scene, object, "buttonClickSource", kClickVolume);
  sound.moneySource = &Source(scene, object, "moneySource", kMoneyVolume);
  sound.moneySource2 = &Source(scene, object, "moneySource2", kMoneyVolume);
  // Full volume here, because the manager sets the music's low level itself.
  sound.gameMusicSound = &Source(scene, object, "gameMusicSound", 1.0f);
  sound.tapSound = SynthClips::Tap();
  sound.moneySound = SynthClips::Coin();
  sound.rockPlacement = SynthClips::StickPlaced();
  sound.pickUpSound = SynthClips::PickUp();
  sound.closeButtonSound = SynthClips::Close();
  sound.gameSound = SynthClips::MusicLoop();
  sound.finaleSource = &Source(scene, object, "finaleSource", kFinaleVolume);
  sound.finaleSounds = {SynthClips::MatchStrike(), SynthClips::FireCatch(),    SynthClips::Crackle(),
                        SynthClips::CandleLit(),   SynthClips::RocketLaunch(), SynthClips::RocketBurst(),
                        SynthClips::Confetti()};
  // Only the pointer is stored, so the settings script has to live as long as this manager.
  sound.settings = settings;
}

// The manager and its report share one object and are kept together; the mixer's report has its
// own object and so needs its own keep call.
void BuildKeptAudio(Scene& scene, SceneManager& scenes) {
  SceneObject& haptics = scene.CreateObject("vibrationManager");
  haptics.AddComponent<vibrationManager>();
  haptics.AddComponent<HapticsReport>();
  scenes.KeepOnSceneLoad(haptics);
  SceneObject& mixer = scene.CreateObject("AudioMixer");
  mixer.AddComponent<AudioMixerReport>();
  scenes.KeepOnSceneLoad(mixer);
}

}  // namespace kindling
