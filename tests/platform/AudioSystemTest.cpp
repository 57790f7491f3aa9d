/*
 * Checks how audio sources, listeners and the audio system drive a backend, using one that plays
 * nothing and writes what it is told into a log. The fixture installs that backend before a test
 * creates its objects; tests then change sources or listeners, step the driver where a change
 * needs a frame, and compare the ordered calls or latest settings. The last test does without the
 * fixture, so that the audio module first appears during the engine's walk over its modules.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Renderer.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

/// What a recording backend was told, kept outside it because the audio system owns the backend.
struct BackendLog {
  std::vector<std::string> calls;
  std::map<VoiceId, std::string> playing;  // voice → clip name
  bool muted = false;
  float masterVolume = 1.0f;
  VoiceSettings lastSettings;
};

class RecordingBackend : public AudioBackend {
 public:
  explicit RecordingBackend(BackendLog& log) : log_(log) {}
  VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override {
    // Counts up before use: the first voice is 1, and a number is not reused within one backend.
    const VoiceId id = ++next_;
    log_.playing[id] = clip->name;
    log_.lastSettings = settings;
    log_.calls.push_back("play " + clip->name + (settings.loop ? " loop" : ""));
    return id;
  }
  void stop(VoiceId voice) override {
    // The name is read before the erase, which would lose it. at() throws for a voice that isn't
    // playing, so a second stop or a stray update fails the test instead of passing unseen.
    log_.calls.push_back("stop " + log_.playing.at(voice));
    log_.playing.erase(voice);
  }
  void update(VoiceId voice, const VoiceSettings& settings) override {
    log_.lastSettings = settings;
    log_.calls.push_back("update " + log_.playing.at(voice));
  }
  // Master volume and mute are kept as last values and left out of calls, so tests can compare
  // whole call lists without them.
  void setMasterVolume(float volume) override { log_.masterVolume = volume; }
  void setMuted(bool muted) override { log_.muted = muted; }

 private:
  BackendLog& log_;
  VoiceId next_ = 0;
};

std::shared_ptr<const AudioClip> makeClip(const std::string& name, float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  // At 1000 samples a second the length follows from the sample count: 0.5 s gives 500 samples.
  clip->sampleRate = 1000;
  clip->samples.assign(static_cast<size_t>(seconds * 1000.0f), 0.25f);
  return clip;
}

struct AudioFixture : ::testing::Test {
  BackendLog backend;  // outlives the driver, whose teardown still talks to the backend
  HeadlessDriver driver;
  std::shared_ptr<const AudioClip> shot = makeClip("shot", 0.5f);
  std::shared_ptr<const AudioClip> music = makeClip("music", 2.0f);

  void SetUp() override {
    driver.engine().module<AudioSystem>().setBackend(std::make_unique<RecordingBackend>(backend));
  }
  AudioSystem& audio() { return driver.engine().module<AudioSystem>(); }
  // The source awakes inside AddComponent, before it has a clip, so nothing plays yet. A test that
  // wants it silent has to clear playOnAwake before the next step.
  AudioSource& addSource(GameObject& o, std::shared_ptr<const AudioClip> clip, bool loop = false) {
    auto& s = o.AddComponent<AudioSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
  }
};

}  // namespace

TEST_F(AudioFixture, PlaysOnAwakeAndStopsWhenItsObjectIsRemoved) {
  Ref<AudioSource> source, quiet;
  driver.registerScene("S", [&](Engine& e) {
    e.CreateObject("Ears").AddComponent<AudioListener>();
    source = addSource(e.CreateObject("Music"), music, true);
    quiet = addSource(e.CreateObject("Quiet"), shot);
    quiet->playOnAwake = false;
  });
  driver.loadScene("S");
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"play music loop"}));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_FALSE(backend.muted);

  Destroy(source->gameObject());
  driver.step(3);
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"play music loop", "stop music"}));
  EXPECT_TRUE(backend.playing.empty());
}

TEST_F(AudioFixture, AClipThatDoesNotLoopEndsOnUnscaledTime) {
  GameObject& o = driver.engine().CreateObject("Gun");
  AudioSource& gun = addSource(o, shot);
  gun.playOnAwake = false;
  AudioSource& song = addSource(o, music, true);
  song.playOnAwake = false;
  gun.Play();
  song.Play();
  Time::setTimeScale(0.0f);  // a paused game still hears its sounds play out
  driver.step(27);           // 0.45 s
  EXPECT_TRUE(gun.isPlaying());
  EXPECT_NEAR(gun.time(), 0.45f, 1e-3f);
  // 27 + 4 frames of 1/60 s make about 0.517 s, just past the end of the clip.
  driver.step(4);  // past 0.5 s
  EXPECT_FALSE(gun.isPlaying());
  EXPECT_EQ(backend.calls.back(), "stop shot");
  // 151 frames since Play are about 2.517 s, so the 2 s loop should stand near 0.517 s.
  driver.step(120);  // 2.5 s: the looping one wraps around
  EXPECT_TRUE(song.isPlaying());
  EXPECT_LT(song.time(), 2.0f);

  gun.Play();
  gun.Play();  // a second Play restarts the clip
  // Wrapping around logs nothing for the music, as the backend was told to loop. A restart shows
  // as a stop followed by a play, so the old voice does not sound on under the new one.
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"play shot", "play music loop", "stop shot", "play shot",
                                                     "stop shot", "play shot"}));
  gun.Stop();
  EXPECT_FALSE(gun.isPlaying());
}

TEST_F(AudioFixture, DeactivationOrDisablingStopsAndReactivationPlaysAgain) {
  GameObject& o = driver.engine().CreateObject("Speaker");
  auto& s = o.AddComponent<AudioSource>();
  s.clip = music;  // set after AddComponent woke it: it plays when it starts
  s.loop = true;
  EXPECT_FALSE(s.isPlaying());
  driver.step();
  EXPECT_TRUE(s.isPlaying());

  o.SetActive(false);
  driver.step();
  EXPECT_FALSE(s.isPlaying());
  o.SetActive(true);
  driver.step();
  EXPECT_TRUE(s.isPlaying()) << "a play-on-awake source plays again when it comes back";

  s.enabled = false;
  driver.step();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(backend.calls,
            (std::vector<std::string>{"play music loop", "stop music", "play music loop", "stop music"}));
}

TEST_F(AudioFixture, NothingIsHeardWhileNoListenerIsEnabled) {
  // The log starts with muted = false, so true here means setBackend passed the mute state on in
  // SetUp.
  EXPECT_TRUE(backend.muted) << "no listener yet";
  GameObject& ears = driver.engine().CreateObject("Ears");
  auto& listener = ears.AddComponent<AudioListener>();
  EXPECT_FALSE(backend.muted);
  listener.enabled = false;
  driver.step();
  EXPECT_TRUE(backend.muted);
  EXPECT_FALSE(audio().audible());
  listener.enabled = true;
  driver.step();
  EXPECT_FALSE(backend.muted);
  // This switch acts at once, without a step, and on top of the listener rule: a listener is
  // enabled here and the backend still goes silent.
  audio().setMuted(true);
  EXPECT_TRUE(backend.muted) << "the player's own switch";
  audio().setMuted(false);
  ears.SetActive(false);
  driver.step();
  EXPECT_TRUE(backend.muted);
  ears.SetActive(true);
  // Reactivated first, so it is the removal and not the earlier deactivation that must mute.
  Destroy(ears);
  driver.step();
  EXPECT_TRUE(backend.muted);
}

TEST_F(AudioFixture, VolumeChangesReachTheBackendClamped) {
  GameObject& o = driver.engine().CreateObject("Speaker");
  AudioSource& s = addSource(o, music, true);
  s.volume = 0.5f;
  s.Play();
  EXPECT_FLOAT_EQ(backend.lastSettings.volume, 0.5f);
  // A plain field, so the change is noticed on the next step; 3 arrives as 1.
  s.volume = 3.0f;
  driver.step();
  EXPECT_EQ(backend.calls.back(), "update music");
  EXPECT_FLOAT_EQ(backend.lastSettings.volume, 1.0f);
  const size_t calls = backend.calls.size();
  driver.step(3);
  EXPECT_EQ(backend.calls.size(), calls) << "nothing new to say";
  audio().setMasterVolume(-2.0f);
  EXPECT_FLOAT_EQ(backend.masterVolume, 0.0f);
}

TEST_F(AudioFixture, PlayWithoutAClipOrWhileDisabledSaysSoAndPlaysNothing) {
  GameObject& o = driver.engine().CreateObject("Speaker");
  auto& s = o.AddComponent<AudioSource>();
  s.Play();
  EXPECT_TRUE(driver.log().contains("AudioSource on \"Speaker\" has no clip to play"));
  // With a clip in place, being disabled is the one reason left to refuse, so the second message
  // can't stem from the first cause.
  s.clip = shot;
  s.enabled = false;
  s.Play();
  EXPECT_TRUE(
      driver.log().contains("AudioSource on \"Speaker\" cannot play while it is disabled or inactive"));
  EXPECT_TRUE(backend.calls.empty());
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, ANewBackendTakesOverWhatPlays) {
  GameObject& o = driver.engine().CreateObject("Speaker");
  addSource(o, music, true).Play();
  // Declared in the test, so it dies before the fixture's driver. Setting nullptr at the end drops
  // the backend that refers to it; otherwise the driver's teardown could write to a dead log.
  BackendLog second;
  audio().setBackend(std::make_unique<RecordingBackend>(second));
  EXPECT_EQ(backend.calls.back(), "stop music");
  EXPECT_EQ(second.calls, (std::vector<std::string>{"play music loop"}));
  EXPECT_TRUE(second.muted) << "the new backend hears the current mute state";
  audio().setBackend(nullptr);  // back to silence, and the source still counts as playing
  EXPECT_TRUE(o.GetComponent<AudioSource>()->isPlaying());
}

// The first source of a run can appear from inside another module's step (here a visibility callback),
// so the audio module is made while the engine walks its modules.
TEST(AudioModules, TheAudioModuleMayBeMadeInsideAnotherModulesStep) {
  struct PlayWhenSeen : Component {
    void OnBecameVisible() override {
      auto& s = gameObject().AddComponent<AudioSource>();
      s.clip = makeClip("seen", 0.1f);
      s.Play();
    }
  };
  // Its counter shows whether the walk carried on after a module was added partway.
  struct LaterModule : EngineModule {
    explicit LaterModule(Engine& /*engine*/) {}
    int visibilitySteps = 0;
    void onVisibility() override { ++visibilitySteps; }
  };
  HeadlessDriver driver;
  driver.registerScene("S", [](Engine& e) {
    e.CreateObject("Cam").AddComponent<Camera>();
    (void)e.module<LaterModule>();  // a module after the visibility one, walked after it
    GameObject& o = e.CreateObject("Thing");
    // Ten units ahead of a camera at the origin, so inside its view; that is what sets off
    // OnBecameVisible.
    o.transform().setPosition({0, 0, 10});
    o.AddComponent<Renderer>();
    o.AddComponent<PlayWhenSeen>();
  });
  driver.loadScene("S");
  // findModule asks without creating; module() would make the audio system here and hide a
  // callback that did not run.
  ASSERT_NE(driver.engine().findModule<AudioSystem>(), nullptr);
  EXPECT_EQ(driver.engine().module<LaterModule>().visibilitySteps, 1)
      << "the walk went on to the next module";
  Ref<AudioSource> s = GameObject::Find("Thing")->GetComponent<AudioSource>();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->isPlaying());
  // Ten frames are about 0.167 s, longer than the 0.1 s clip.
  driver.step(10);
  EXPECT_FALSE(s->isPlaying());
}
