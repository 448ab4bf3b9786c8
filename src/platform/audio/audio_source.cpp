/*
 * Turns the component's fields into voices on the current mixer and keeps their ids: one main
 * voice and a list of one-shots. An id means something only to the mixer that gave it, so calls
 * that use one compare generations first and, after a swap, forget the ids or do nothing. Changed
 * fields reach playing voices in OnLateFrame, which compares them with the settings sent last.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio.hpp"
#include "platform/log/log.hpp"

namespace kindling {

AudioSource::AudioSource() : _mixerGeneration(Audio::MixerGeneration()) { _oneShots.reserve(4); }

AudioSource::~AudioSource() { Stop(); }

bool AudioSource::Current() const { return _mixerGeneration == Audio::MixerGeneration(); }

void AudioSource::Forget() {
  _voice = 0;
  _oneShots.clear();
  _mixerGeneration = Audio::MixerGeneration();
}

void AudioSource::Play() {
  if (!IsActive()) {
    Log::Warning("audio: a switched-off source does not play");
    return;
  }
  if (!Current()) Forget();
  AudioMixer& mixer = Audio::Mixer();
  if (_voice) mixer.Stop(_voice);
  // Remembered so that OnLateFrame does not send the same settings again.
  _sent = Settings();
  _voice = clip ? mixer.Start(clip, _sent) : 0;
}

void AudioSource::Stop() {
  // The ids came from the mixer before; passed to the new one, they could stop voices of other
  // sources.
  if (!Current()) {
    Forget();
    return;
  }
  AudioMixer& mixer = Audio::Mixer();
  if (_voice) mixer.Stop(_voice);
  _voice = 0;
  for (const OneShot& s : _oneShots) mixer.Stop(s.voice);
  _oneShots.clear();
}

void AudioSource::Pause() {
  if (!Current()) return;
  AudioMixer& mixer = Audio::Mixer();
  if (_voice) mixer.SetPaused(_voice, true);
  for (const OneShot& s : _oneShots) mixer.SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
  if (!Current()) return;
  AudioMixer& mixer = Audio::Mixer();
  if (_voice) mixer.SetPaused(_voice, false);
  for (const OneShot& s : _oneShots) mixer.SetPaused(s.voice, false);
}

bool AudioSource::IsPlaying() const {
  if (!Current() || !_voice) return false;
  const AudioMixer& mixer = Audio::Mixer();
  return mixer.IsActive(_voice) && !mixer.IsPaused(_voice);
}

double AudioSource::Time() const { return Current() && _voice ? Audio::Mixer().Position(_voice) : 0.0; }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> sound, float volumeScale) {
  if (!IsActive()) {
    Log::Warning("audio: a switched-off source does not play");
    return;
  }
  if (!sound) return;
  if (!Current()) Forget();
  AudioMixer& mixer = Audio::Mixer();
  // Ended one-shots leave the list here, so it does not grow with each sound played. Paused ones
  // are still active and stay.
  std::erase_if(_oneShots, [&](const OneShot& s) { return !mixer.IsActive(s.voice); });
  if (VoiceId voice = mixer.Start(std::move(sound), OneShotSettings(volumeScale))) _oneShots.push_back({voice, volumeScale});
}

void AudioSource::OnSwitchedOn() {
  if (playOnSwitchOn) Play();
}

void AudioSource::OnSwitchedOff() { Stop(); }

void AudioSource::OnLateFrame() {
  if (!Current()) {
    Forget();
    return;
  }
  const VoiceSettings now = Settings();
  if (now == _sent) return;
  _sent = now;
  AudioMixer& mixer = Audio::Mixer();
  if (_voice) mixer.Change(_voice, now);
  // The scale is kept per one-shot so a new volume can be applied to it: volume 0.5 with scale 0.4
  // sends 0.2.
  for (const OneShot& s : _oneShots) mixer.Change(s.voice, OneShotSettings(s.scale));
}

}  // namespace kindling
