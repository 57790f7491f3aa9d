#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/sound/SoundBank.h"
#include "app/sound/SoundMixer.h"
#include "scenes/MusicSynth.h"

using platform::AudioClip;

namespace {

struct Started {
  std::shared_ptr<const AudioClip> clip;
  double at;
  float volume;
};

// The sum a device makes of the voices, sample by sample; its loudest absolute value.
float mixedPeak(const std::vector<Started>& voices, double seconds, float bed = 0.0f) {
  const auto rate = static_cast<double>(MusicSynth::kSampleRate);
  std::vector<float> mix(static_cast<std::size_t>(seconds * rate) + 1, 0.0f);
  for (const Started& v : voices) {
    const auto offset = static_cast<std::size_t>(std::lround(v.at * rate));
    const std::vector<float>& samples = v.clip->data();
    for (std::size_t i = 0; i < samples.size() && offset + i < mix.size(); ++i)
      mix[offset + i] += samples[i] * v.volume;
  }
  float peak = 0.0f;
  for (float s : mix) peak = std::max(peak, std::abs(s) + bed);
  return peak;
}

// A hectic stretch of a run: every frame for two seconds asks for a volley, a blast, a screw and a hit,
// with the big moments of a run on top now and then.
std::vector<std::pair<double, Sound>> busyRun() {
  std::vector<std::pair<double, Sound>> asked;
  for (int frame = 0; frame < 120; ++frame) {
    const double t = frame / 60.0;
    for (Sound s : {Sound::CannonHit, Sound::Explosion, Sound::Coin, Sound::Shot}) asked.emplace_back(t, s);
    if (frame % 20 == 0) asked.emplace_back(t, Sound::LevelUp);
    if (frame % 30 == 5) asked.emplace_back(t, Sound::BossArrives);
  }
  return asked;
}

}  // namespace

TEST(SoundMixer, ALoneSoundPlaysAtTheVolumeItAskedFor) {
  SoundMixer mixer;
  const auto shot = SoundBank::Clip(Sound::Shot);
  EXPECT_FLOAT_EQ(mixer.admit(0.0, shot, 0.45f), 0.45f);
  // Played out: the next one has all the room again.
  EXPECT_FLOAT_EQ(mixer.admit(5.0, shot, 0.45f), 0.45f);
  EXPECT_EQ(mixer.voices(), 1);
  EXPECT_FLOAT_EQ(mixer.admit(6.0, nullptr, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(mixer.admit(6.0, shot, 0.0f), 0.0f);
}

TEST(SoundMixer, ABusyRunNeverClipsWhereTheWantedVolumesWould) {
  const auto asked = busyRun();
  std::vector<Started> wanted;
  for (const auto& [t, s] : asked) wanted.push_back({SoundBank::Clip(s), t, SoundBank::Volume(s)});
  ASSERT_GT(mixedPeak(wanted, 3.0), 1.5f) << "the test's scene is busy enough to clip unmixed";

  // Devices start voices a little late, each by its own amount; the bound allows for that.
  for (double lateness : {0.0, 0.02, 0.045}) {
    SCOPED_TRACE(lateness);
    SoundMixer mixer;
    std::vector<Started> played;
    int n = 0;
    for (const auto& [t, s] : asked) {
      const float gain = mixer.admit(t, SoundBank::Clip(s), SoundBank::Volume(s));
      // Every other voice starts late, so voices drift against each other.
      if (gain > 0.0f) played.push_back({SoundBank::Clip(s), t + (n++ % 2 ? lateness : 0.0), gain});
    }
    EXPECT_LE(mixedPeak(played, 3.0), 1.0f);
    EXPECT_LE(mixedPeak(played, 3.0), SoundMixer::kCeiling + 1e-4f);
    EXPECT_GT(mixedPeak(played, 3.0), 0.6f) << "it is still loud";
    // Sounds are still heard, well more than one at a time.
    EXPECT_GT(played.size(), 30u);
  }
}

TEST(SoundMixer, EffectsFitOverTheMusicBedAndRoomComesBackAsSoundsFade) {
  SoundMixer mixer;
  const float music = 0.6f;
  mixer.setBed(music);
  const auto refused = SoundBank::Clip(Sound::Refused);
  const float first = mixer.admit(0.0, refused, 0.5f);
  EXPECT_GT(first, 0.0f);
  EXPECT_LE(music + first * SoundMixer::Peak(*refused), SoundMixer::kCeiling + 1e-5f);
  // At once a second one finds too little room; once the first has played out, it is heard in full.
  EXPECT_FLOAT_EQ(mixer.admit(0.01, refused, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(mixer.admit(1.0, refused, 0.3f), 0.3f);

  // A long blast decays: while its loud start is past, a coin over its tail gets more room than it would
  // at the blast's start.
  SoundMixer run;
  const auto boom = SoundBank::Clip(Sound::Explosion);
  const auto coin = SoundBank::Clip(Sound::Coin);
  ASSERT_FLOAT_EQ(run.admit(0.0, boom, 1.0f), 1.0f);
  const float early = run.headroomUsed(0.0);
  const float late = run.headroomUsed(0.8);
  EXPECT_LT(late, early * 0.5f);
  EXPECT_GT(run.admit(0.8, coin, 0.45f), 0.3f);
}

TEST(SoundMixer, ThePeakIgnoresBrokenSamples) {
  AudioClip c;
  c.sampleRate = 100;
  c.samples = {0.2f, -0.7f, NAN, 0.1f, INFINITY};
  EXPECT_FLOAT_EQ(SoundMixer::Peak(c), 0.7f);
}
