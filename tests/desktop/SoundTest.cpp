/*
 * Tests real OpenAL playback, the fall back to silence when no device opens, and the mapping from
 * effect bursts to sounds. The backend tests play generated tones and then look at voice and
 * buffer counts, because nothing can be heard. The environment that picks the quiet output is
 * registered before main and set up before the first test, so each backend starts with it in
 * place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/windowed/OpenAlAudioBackend.h"
#include "app/windowed/SoundEffects.h"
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
  // The last argument 1 replaces a value already set in the shell, so a developer's own driver
  // choice cannot leak in.
  void SetUp() override { setenv("ALSOFT_DRIVERS", "null", 1); }
};
// GoogleTest takes ownership of the environment and deletes it, hence the bare new. The variable
// exists only so that the registration runs during static initialisation.
[[maybe_unused]] ::testing::Environment* const quiet = ::testing::AddGlobalTestEnvironment(new QuietOpenAl);

std::shared_ptr<const AudioClip> tone(float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = 22050;
  // Half a second gives 11025 samples; the fraction of a sample is cut off.
  clip->samples.resize(static_cast<std::size_t>(seconds * 22050.0f));
  for (std::size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = std::sin(static_cast<float>(i) * 0.1f);
  return clip;
}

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
  // Both voices were given the same clip object. Another call to tone would make a second clip,
  // even with equal samples.
  EXPECT_EQ(backend.bufferCount(), 1);
  EXPECT_TRUE(backend.isPlaying(a));
  backend.update(a, {0.2f, true});
  backend.setMuted(true);
  backend.setMasterVolume(0.5f);
  EXPECT_TRUE(backend.isPlaying(a)) << "muting silences, it does not stop";
  backend.stop(a);
  // Stopping a voice twice, or stopping an id that is neither voice, must change nothing: the
  // count goes from 2 to 1, not lower.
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
  // The voice is stopped first, so this can free the clip unless the backend itself still holds
  // it. The empty clip played next adds no buffer of its own, which is why the count below is 0.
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
  // The sink is a local object, so it is taken out before the ASSERT below, which may leave the
  // test early.
  platform::Debug::RemoveSink(&log);
  EXPECT_NE(dynamic_cast<platform::SilentAudioBackend*>(backend.get()), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("silent"), std::string::npos) << log.lines()[0];
  EXPECT_NE(backend->play(tone(0.1f), {}), 0u);
}

TEST(SoundEffects, BurstsAskForTheirSoundOncePerKindInTheirOrder) {
  std::vector<render::EffectBurst> started(4);
  started[0].kind = render::EffectKind::Boom;
  started[1].kind = render::EffectKind::Muzzle;
  started[2].kind = render::EffectKind::Boom;
  started[3].kind = render::EffectKind::ScrewSplash;
  // Four bursts give three sounds: the second Boom adds nothing. Comparing whole vectors also pins
  // the order.
  EXPECT_EQ(SoundEffects::FromBursts(started),
            (std::vector<Sound>{Sound::Explosion, Sound::Shot, Sound::Coin}));
  EXPECT_TRUE(SoundEffects::FromBursts({}).empty());
}
