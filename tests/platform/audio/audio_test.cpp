/*
 * Runs audio sources against a NullAudioMixer whose clock is a variable, so playing, looping and
 * pausing are checked without sound or waiting. The fixture installs the mixer in Audio, loads a
 * scene with one AudioSource, and each test moves `now` and asks the source or the mixer what is
 * playing. Changes to a source's fields reach a playing voice when a frame runs, so those tests
 * call app.Frame. Further tests cover the mixer's own bookkeeping and the switching of the haptics
 * recorder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/app/app.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/haptics.hpp"
#include "platform/audio/recording_haptics.hpp"

namespace kindling {
namespace {

// Silent samples, since only the length matters here: seconds times the sample rate, cut down to a
// whole number.
std::shared_ptr<const AudioClip> Clip(const char* name, double seconds) {
  return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::kSampleRate)));
}

// Notes the changes that reach the mixer.
class ChangeSpy : public NullAudioMixer {
 public:
  using NullAudioMixer::NullAudioMixer;
  void Change(VoiceId voice, const VoiceSettings& settings) override {
    // The base class still applies the change, so the voice behaves as it would without the spy.
    NullAudioMixer::Change(voice, settings);
    last = settings;
    ++changes;
  }
  VoiceSettings last;
  int changes = 0;
};

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::SetMixer(&mixer);
    app.scenes.Register("Main", [](Scene& s) { s.CreateObject("speaker").AddComponent<AudioSource>(); });
    app.scenes.LoadNow("Main");
    speaker = app.scenes.Active()->Find("speaker");
    source = speaker->GetComponent<AudioSource>();
    source->clip = music;
  }
  // Runs before the members are destroyed, so Audio lets go of the mixer while it still exists.
  void TearDown() override { Audio::SetMixer(nullptr); }

  double now = 0;
  // Reads `now` at each call, so a test moves time by assigning to it. It is declared before `app`
  // and is therefore destroyed after it.
  ChangeSpy mixer{[this] { return now; }};
  App app;
  std::shared_ptr<const AudioClip> music = Clip("music", 1.0);
  std::shared_ptr<const AudioClip> coin = Clip("coin", 0.25);
  SceneObject* speaker = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysToTheEndOfTheClipOrUntilStopped) {
  source->volume = 0.1f;
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_EQ(mixer.PlayCount(), 1u);
  const auto played = mixer.RecentPlays().back();
  EXPECT_EQ(played.clip->Name(), "music");
  EXPECT_FLOAT_EQ(played.settings.volume, 0.1f);
  now = 0.6;
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.6, 1e-9);
  // The clip is one second long, and the exact end already counts as over.
  now = 1.0;
  EXPECT_FALSE(source->IsPlaying());

  source->Play();  // from the start again
  // The second play began at 1.0, so the place in the clip is 0.5.
  now = 1.5;
  EXPECT_NEAR(source->Time(), 0.5, 1e-9);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, LoopingClipGoesRoundUntilLoopIsSwitchedOff) {
  source->loop = true;
  source->Play();
  // Two full rounds of the one-second clip and a quarter of the third.
  now = 2.25;
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.25, 1e-9);
  source->loop = false;
  app.Frame(0);  // the change reaches the mixer at the end of the frame
  // The third round runs from 2 to 3, so with looping off the voice lasts until exactly 3.
  now = 2.9;
  EXPECT_TRUE(source->IsPlaying());  // the round it is in still finishes
  now = 3.0;
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
  source->Play();
  now = 0.25;
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  now = 5;
  EXPECT_NEAR(source->Time(), 0.25, 1e-9);
  source->UnPause();
  // The 4.75 seconds spent paused do not count: 0.25 before the pause and 0.5 after it make 0.75.
  now = 5.5;
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.75, 1e-9);

  // The whole mixer held (a full-screen ad) keeps the source's place too.
  mixer.SetAllPaused(true);
  now = 9;
  mixer.SetAllPaused(false);
  // Held at 5.5 with 0.75 played and let go at 9, so 0.2 more gives 0.95.
  now = 9.2;
  EXPECT_NEAR(source->Time(), 0.95, 1e-9);
}

TEST_F(AudioSourceTest, MuteAndVolumeReachThePlayingVoice) {
  source->loop = true;
  source->Play();
  source->mute = true;
  source->volume = 0.5f;
  // Both fields changed between frames and cross over together as one change; the second frame
  // finds nothing new to send.
  app.Frame(1.0 / 60.0);
  app.Frame(1.0 / 60.0);
  EXPECT_EQ(mixer.changes, 1);  // told once, not every frame
  EXPECT_TRUE(mixer.last.muted);
  EXPECT_FLOAT_EQ(mixer.last.volume, 0.5f);
  now = 0.5;
  EXPECT_TRUE(source->IsPlaying());  // silent, not stopped
  EXPECT_NEAR(source->Time(), 0.5, 1e-9);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndStopWithIt) {
  source->volume = 0.5f;
  source->PlayOneShot(coin, 0.5f);
  source->PlayOneShot(coin);
  EXPECT_FALSE(source->IsPlaying());  // one-shots are not the clip
  EXPECT_EQ(mixer.ActiveVoices(), 2);
  // The source's volume of 0.5 times the one-shot's own 0.5.
  EXPECT_FLOAT_EQ(mixer.RecentPlays().front().settings.volume, 0.25f);
  EXPECT_EQ(mixer.RecentPlaysOf("coin"), 2);
  source->Play();
  EXPECT_EQ(mixer.ActiveVoices(), 3);
  // Past the 0.25 seconds of the coins but within the one second of the clip.
  now = 0.3;
  EXPECT_EQ(mixer.ActiveVoices(), 1);  // the coins are over
  source->PlayOneShot(coin);
  source->Stop();
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, SwitchedOffSourceStopsAndDoesNotPlay) {
  source->loop = true;
  source->Play();
  speaker->SwitchOff();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(mixer.ActiveVoices(), 0);
  source->Play();
  source->PlayOneShot(coin);
  // Still the one play from before the switch-off: neither call on the switched-off source reached
  // the mixer.
  EXPECT_EQ(mixer.PlayCount(), 1u);

  source->playOnSwitchOn = true;
  speaker->SwitchOn();
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ReplacingTheMixerForgetsTheOldVoices) {
  source->loop = true;
  source->Play();
  double otherNow = 0;
  NullAudioMixer other([&] { return otherNow; });
  Audio::SetMixer(&other);
  // The voice belonged to the first mixer, so the source may not take it for one of the new
  // mixer's.
  EXPECT_FALSE(source->IsPlaying());
  source->Stop();  // must not reach into the new mixer with an old voice
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(other.PlayCount(), 1u);
  // `other` is local to this test, so the fixture's mixer goes back in before it is destroyed.
  Audio::SetMixer(&mixer);
}

// A plain function cannot capture anything, so the count lives outside it, and the test sets it to
// zero first.
int gMade = 0;
std::vector<float> CountedSamples() {
  ++gMade;
  return std::vector<float>(AudioClip::kSampleRate / 2, 0.25f);
}

TEST_F(AudioSourceTest, AClipOfAMakerMakesItsSamplesOnceWhenFirstNeeded) {
  gMade = 0;
  source->clip = std::make_shared<AudioClip>("made", &CountedSamples);
  source->loop = true;
  source->Play();
  // Whether a looping voice is still playing does not depend on the clip's length, so no samples
  // are needed even after 2 seconds.
  now = 2.0;
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(gMade, 0) << "a loop played headless needs no samples";
  EXPECT_DOUBLE_EQ(source->clip->LengthSeconds(), 0.5);
  ASSERT_EQ(source->clip->Samples().size(), AudioClip::kSampleRate / 2u);
  EXPECT_EQ(source->clip->Samples()[0], 0.25f);
  // The length and both calls of Samples together ran the maker only once.
  EXPECT_EQ(gMade, 1);
}

TEST(NullAudioMixerTest, KeepsTheLastPlaysAndCountsThemAll) {
  NullAudioMixer mixer([] { return 0.0; });
  auto clip = Clip("tap", 0.01);
  for (int i = 0; i < 300; ++i) mixer.Start(clip, {});
  EXPECT_EQ(mixer.PlayCount(), 300u);
  // The list of plays is cut to kKeptPlays while PlayCount goes on to the full 300.
  EXPECT_EQ(mixer.RecentPlays().size(), NullAudioMixer::kKeptPlays);
  // A null clip starts nothing and gives the id 0.
  EXPECT_EQ(mixer.Start(nullptr, {}), 0u);
}

TEST(NullAudioMixerTest, AClockGoingBackStandsStill) {
  double now = 10;
  NullAudioMixer mixer([&] { return now; });
  VoiceId voice = mixer.Start(Clip("music", 1.0), {});
  now = 10.5;
  EXPECT_NEAR(mixer.Position(voice), 0.5, 1e-9);
  now = 0;  // a new app starts its clock again
  EXPECT_NEAR(mixer.Position(voice), 0.5, 1e-9);
  // Time counts on from where the clock restarted: the 0.5 already played plus 0.25 makes 0.75.
  now = 0.25;
  EXPECT_NEAR(mixer.Position(voice), 0.75, 1e-9);
  // An old id never reaches the voice that took its place.
  now = 5;
  // By now the music has run past its one second, so the coin can take its place, but under a new
  // id. Stopping the old id must then leave the coin playing.
  VoiceId next = mixer.Start(Clip("coin", 1.0), {});
  EXPECT_NE(next, voice);
  EXPECT_FALSE(mixer.IsActive(voice));
  mixer.Stop(voice);
  EXPECT_TRUE(mixer.IsActive(next));
}

TEST(HapticsTest, RecorderIsTheDefaultAndAnotherCanTakeOver) {
  App app;
  RecordingHaptics& fallback = Haptics::DefaultRecorder();
  // The default recorder is shared by the whole process and may hold pulses from earlier tests.
  fallback.Clear();
  Haptics::Current().Vibrate(5);
  EXPECT_EQ(fallback.Count(), 1u);

  RecordingHaptics mine;
  Haptics::SetCurrent(&mine);
  app.Frame(0.25);
  Haptics::Current().Impact(HapticImpact::Light);
  Haptics::Current().Notify(HapticNotification::Failure);
  // Passing null brings the default recorder back, and has to happen before the local `mine` goes
  // away.
  Haptics::SetCurrent(nullptr);
  using Pulse = RecordingHaptics::Pulse;
  // The 0 and the 2 are the numbers of Light and Failure in their enums, and 0.25 is the app's
  // time after the one frame run above.
  EXPECT_EQ(mine.Recent(), (std::vector<Pulse>{{RecordingHaptics::Kind::Impact, 0, 0.25},
                                                {RecordingHaptics::Kind::Notification, 2, 0.25}}));
  EXPECT_EQ(&Haptics::Current(), &fallback);
}

}  // namespace
}  // namespace kindling
