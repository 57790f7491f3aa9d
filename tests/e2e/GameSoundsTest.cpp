/*
 * Plays the real game over a recording audio backend and checks which clips are asked for and how
 * loud they come out. Sounds::begin starts a seeded session, swaps the backend in and then builds
 * the GameSounds on that engine; run lets the sounds follow each frame. Recorder and fixture share
 * one played list, which a test clears just before the action it judges.
 */
#include <memory>
#include <vector>

#include "GameSession.h"
#include "app/sound/GameSounds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"

using namespace e2e;

namespace {

// Remembers what it was asked to play.
class Recorder : public platform::SilentAudioBackend {
 public:
  struct Played {
    std::shared_ptr<const platform::AudioClip> clip;
    float volume;
  };
  // The list belongs to the fixture, because the backend itself is moved into the AudioSystem. It
  // must be set before the first play, which writes through it.
  std::vector<Played>* played = nullptr;
  platform::VoiceId play(const std::shared_ptr<const platform::AudioClip>& clip,
                         const platform::VoiceSettings& s) override {
    played->push_back({clip, s.volume});
    return SilentAudioBackend::play(clip, s);
  }
};

struct Sounds : GameSession {
  std::vector<Recorder::Played> played;
  std::unique_ptr<GameSounds> sounds;

  void begin() {
    start(9);
    auto backend = std::make_unique<Recorder>();
    backend->played = &played;
    engine().module<platform::AudioSystem>().setBackend(std::move(backend));
    sounds = std::make_unique<GameSounds>(engine());
  }
  void TearDown() override {
    // The GameSounds was built on the session's engine, so it goes before the session is torn
    // down.
    sounds.reset();
    GameSession::TearDown();
  }
  // The extra sounds are asked for again on each frame, so a single burst needs frames = 1.
  void run(int frames, const std::vector<Sound>& extra = {}) {
    for (int i = 0; i < frames; ++i) {
      frame();
      sounds->afterFrame(extra);
    }
  }
  std::vector<const platform::AudioClip*> effects() const {
    std::vector<const platform::AudioClip*> out;
    for (const auto& p : played) {
      if (p.clip && p.clip->name != "MenuTheme") out.push_back(p.clip.get());
    }
    return out;
  }
};

}  // namespace

TEST_F(Sounds, AClickOverTheMusicFitsUnderTheCeiling) {
  begin();
  run(30);
  ASSERT_GT(sounds->mixer().bed(), 0.3f) << "the title's music is the bed";
  played.clear();
  ASSERT_TRUE(controls->tap("Taller"));
  run(2);
  ASSERT_EQ(effects(), std::vector<const platform::AudioClip*>{SoundBank::Clip(Sound::MenuClick).get()});
  const float gain = played.back().volume;
  EXPECT_GT(gain, SoundMixer::kQuietest);
  // A clip adds its own peak times its volume on top of the music bed; the 1e-5 only absorbs float
  // rounding.
  EXPECT_LE(sounds->mixer().bed() + gain * SoundMixer::Peak(*played.back().clip),
            SoundMixer::kCeiling + 1e-5f);
}

TEST_F(Sounds, TheEndOfARunComesFirstAndABusyFrameStaysUnderTheCeiling) {
  begin();
  ASSERT_TRUE(controls->tap("Jugar"));
  run(40);
  ASSERT_EQ(scene(), "Scene1");
  played.clear();
  cannon()->health = -1.0f;
  // The same frame brings the front end's bursts too: a blast, a volley and a screw.
  run(1, {Sound::Shot, Sound::Explosion, Sound::Coin});
  const std::vector<Sound> asked = sounds->lastAsked();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), Sound::GameOver) << "most important first, so it always finds room";
  ASSERT_FALSE(sounds->lastPlayed().empty());
  EXPECT_EQ(sounds->lastPlayed().front(), Sound::GameOver);
  // The first sound keeps the bank's full volume, so it was not turned down to make room for the
  // others.
  EXPECT_FLOAT_EQ(played.front().volume, SoundBank::Volume(Sound::GameOver));
  EXPECT_LE(sounds->mixer().headroomUsed(engine().time().realtime), SoundMixer::kCeiling + 1e-5f);
  for (std::size_t i = 1; i < asked.size(); ++i)
    EXPECT_LE(GameSounds::Rank(asked[i - 1]), GameSounds::Rank(asked[i]));
}
