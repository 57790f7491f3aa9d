#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/desktop/OpenAlAudioBackend.h"
#include "app/desktop/SoundEffects.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/log/Debug.h"
#include "platform/log/LogSink.h"

using platform::AudioClip;
using platform::VoiceId;
using platform::VoiceSettings;

namespace {

// OpenAL Soft's "null" output mixes in real time without a sound card and makes no noise, so these tests
// behave the same on a laptop and on CI. It has to be chosen before the library first starts.
class QuietOpenAl : public ::testing::Environment {
 public:
  void SetUp() override { setenv("ALSOFT_DRIVERS", "null", 1); }
};
[[maybe_unused]] ::testing::Environment* const quiet = ::testing::AddGlobalTestEnvironment(new QuietOpenAl);

std::shared_ptr<const AudioClip> tone(float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = 22050;
  clip->samples.resize(static_cast<std::size_t>(seconds * 22050.0f));
  for (std::size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = std::sin(static_cast<float>(i) * 0.1f);
  return clip;
}

// Sign changes per second over part of a clip: a rough pitch.
float crossingRate(const AudioClip& clip, float from, float to) {
  const auto a = static_cast<std::size_t>(from * static_cast<float>(clip.sampleRate));
  const auto b =
      std::min(clip.samples.size(), static_cast<std::size_t>(to * static_cast<float>(clip.sampleRate)));
  int crossings = 0;
  for (std::size_t i = a + 1; i < b; ++i) crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
  return static_cast<float>(crossings) / (to - from);
}

class RecordingBackend : public platform::SilentAudioBackend {
 public:
  std::vector<std::shared_ptr<const AudioClip>> played;
  std::vector<VoiceSettings> settings;
  VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& s) override {
    played.push_back(clip);
    settings.push_back(s);
    return SilentAudioBackend::play(clip, s);
  }
};

}  // namespace

TEST(OpenAlAudioBackend, VoicesPlayStopAndShareOneBufferPerClip) {
  OpenAlAudioBackend backend;
  EXPECT_FALSE(backend.deviceName().empty());
  const auto music = tone(0.5f);
  const VoiceId a = backend.play(music, {0.6f, true});
  const VoiceId b = backend.play(music, {1.0f, true});
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(backend.voiceCount(), 2);
  EXPECT_EQ(backend.bufferCount(), 1);
  EXPECT_TRUE(backend.isPlaying(a));
  backend.update(a, {0.2f, true});
  backend.setMuted(true);
  backend.setMasterVolume(0.5f);
  EXPECT_TRUE(backend.isPlaying(a)) << "muting silences, it does not stop";
  backend.stop(a);
  backend.stop(a);
  backend.stop(12345);
  EXPECT_EQ(backend.voiceCount(), 1);
  EXPECT_FALSE(backend.isPlaying(a));
  EXPECT_TRUE(backend.isPlaying(b));
}

TEST(OpenAlAudioBackend, ABufferGoesWithItsClipAndEmptyClipsStillGetAVoice) {
  OpenAlAudioBackend backend;
  auto shortLived = tone(0.2f);
  const VoiceId v = backend.play(shortLived, {1.0f, true});
  backend.stop(v);
  shortLived.reset();
  const VoiceId empty = backend.play(std::make_shared<AudioClip>(), {1.0f, false});
  EXPECT_NE(empty, 0u);
  EXPECT_EQ(backend.bufferCount(), 0) << "the clip is gone, so is its buffer";
  EXPECT_FALSE(backend.isPlaying(empty));
}

TEST(OpenAlAudioBackend, WithoutADeviceTheGameGoesSilentAfterOneLogLine) {
  platform::MemoryLogSink log;
  platform::Debug::AddSink(&log);
  const auto backend = OpenAlAudioBackend::CreateOrSilent("no such sound device");
  platform::Debug::RemoveSink(&log);
  EXPECT_NE(dynamic_cast<platform::SilentAudioBackend*>(backend.get()), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("silent"), std::string::npos) << log.lines()[0];
  EXPECT_NE(backend->play(tone(0.1f), {}), 0u);
}

TEST(SoundEffects, EachEffectIsAShortClearClipMadeTheSameEveryTime) {
  struct Case {
    std::shared_ptr<const AudioClip> clip;
    float minSeconds;
    float maxSeconds;
  };
  const Case cases[] = {{SoundEffects::Shot(), 0.05f, 0.3f},
                        {SoundEffects::Explosion(), 0.3f, 1.2f},
                        {SoundEffects::Coin(), 0.1f, 0.5f}};
  for (const Case& c : cases) {
    ASSERT_TRUE(c.clip);
    SCOPED_TRACE(c.clip->name);
    EXPECT_GE(c.clip->length(), c.minSeconds);
    EXPECT_LE(c.clip->length(), c.maxSeconds);
    float peak = 0.0f;
    for (float s : c.clip->samples) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 0.9f + 1e-5f) << "headroom for the music";
    // The end fades out instead of clicking.
    EXPECT_LT(std::abs(c.clip->samples.back()), 0.1f);
  }
  EXPECT_EQ(SoundEffects::Shot(), SoundEffects::Shot()) << "made once, shared after";
}

TEST(SoundEffects, TheCoinRisesTheShotFallsAndTheExplosionRumblesLow) {
  const AudioClip& coin = *SoundEffects::Coin();
  const float coinEnd = coin.length();
  EXPECT_GT(crossingRate(coin, coinEnd * 0.4f, coinEnd * 0.9f),
            crossingRate(coin, 0.005f, coinEnd * 0.2f) * 1.2f);
  const AudioClip& shot = *SoundEffects::Shot();
  const AudioClip& boom = *SoundEffects::Explosion();
  EXPECT_LT(crossingRate(boom, 0.15f, 0.45f), crossingRate(shot, 0.0f, 0.05f) * 0.5f);
}

TEST(SoundEffects, BurstsPlayTheirSoundOncePerKindPerFrame) {
  RecordingBackend backend;
  std::vector<render::EffectBurst> started(4);
  started[0].kind = render::EffectKind::Muzzle;
  started[1].kind = render::EffectKind::Muzzle;
  started[2].kind = render::EffectKind::Boom;
  started[3].kind = render::EffectKind::Muzzle;
  SoundEffects::PlayBursts(started, backend);
  ASSERT_EQ(backend.played.size(), 2u);
  EXPECT_EQ(backend.played[0], SoundEffects::Shot());
  EXPECT_EQ(backend.played[1], SoundEffects::Explosion());
  EXPECT_FLOAT_EQ(backend.settings[0].volume, SoundEffects::kVolume);
  EXPECT_FALSE(backend.settings[0].loop);

  started.assign(1, render::EffectBurst{});
  started[0].kind = render::EffectKind::ScrewSplash;
  SoundEffects::PlayBursts(started, backend);
  ASSERT_EQ(backend.played.size(), 3u);
  EXPECT_EQ(backend.played[2], SoundEffects::Coin());
  SoundEffects::PlayBursts({}, backend);
  EXPECT_EQ(backend.played.size(), 3u);
}
