#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "app/sound/SoundBank.h"
#include "scenes/MusicSynth.h"

using platform::AudioClip;

namespace {

// Sign changes per second over part of a clip: a rough pitch.
float crossingRate(const AudioClip& clip, float from, float to) {
  const auto a = static_cast<std::size_t>(from * static_cast<float>(clip.sampleRate));
  const auto b =
      std::min(clip.samples.size(), static_cast<std::size_t>(to * static_cast<float>(clip.sampleRate)));
  int crossings = 0;
  for (std::size_t i = a + 1; i < b; ++i) crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
  return static_cast<float>(crossings) / (to - from);
}

// Mean square over part of a clip.
float energy(const AudioClip& clip, float from, float to) {
  const auto a = static_cast<std::size_t>(from * static_cast<float>(clip.sampleRate));
  const auto b =
      std::min(clip.samples.size(), static_cast<std::size_t>(to * static_cast<float>(clip.sampleRate)));
  double sum = 0.0;
  for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(clip.samples[i]) * clip.samples[i];
  return b > a ? static_cast<float>(sum / static_cast<double>(b - a)) : 0.0f;
}

const AudioClip& clip(Sound s) {
  return *SoundBank::Clip(s);
}

}  // namespace

TEST(SoundBank, EverySoundIsAShortClearClipWithHeadroomMadeOnce) {
  struct Case {
    Sound sound;
    float minSeconds;
    float maxSeconds;
  };
  // Quick feedback stays short; the big moments (a boss, the end of a run) may take a second or two.
  const Case cases[] = {
      {Sound::Shot, 0.05f, 0.3f},        {Sound::Explosion, 0.3f, 1.2f},    {Sound::Coin, 0.1f, 0.5f},
      {Sound::CannonHit, 0.1f, 0.4f},    {Sound::HealthPickup, 0.2f, 0.6f}, {Sound::AmmoPickup, 0.15f, 0.5f},
      {Sound::DoublePickup, 0.2f, 0.6f}, {Sound::LevelUp, 0.5f, 1.2f},      {Sound::BossArrives, 1.0f, 2.2f},
      {Sound::BossDefeated, 0.8f, 1.6f}, {Sound::RocketLaunch, 0.3f, 0.8f}, {Sound::GameOver, 1.0f, 2.0f},
      {Sound::MenuClick, 0.01f, 0.08f},  {Sound::Refused, 0.2f, 0.5f},      {Sound::Purchase, 0.2f, 0.6f},
      {Sound::LowHealth, 0.3f, 0.8f},    {Sound::LowAmmo, 0.1f, 0.4f},
  };
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(SoundBank::kCount)) << "every sound has a case";
  std::set<std::string> names;
  for (const Case& c : cases) {
    const auto made = SoundBank::Clip(c.sound);
    ASSERT_TRUE(made);
    SCOPED_TRACE(made->name);
    EXPECT_EQ(made->name, SoundBank::Name(c.sound));
    names.insert(made->name);
    EXPECT_EQ(made->sampleRate, MusicSynth::kSampleRate);
    EXPECT_GE(made->length(), c.minSeconds);
    EXPECT_LE(made->length(), c.maxSeconds);
    float peak = 0.0f;
    for (float s : made->samples) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_NEAR(peak, SoundBank::kClipPeak, 0.01f) << "each clip is as loud as the others, under full scale";
    EXPECT_LT(std::abs(made->samples.back()), 0.05f) << "the end fades instead of clicking";
    EXPECT_GT(SoundBank::Volume(c.sound), 0.0f);
    EXPECT_LE(SoundBank::Volume(c.sound), 1.0f);
    EXPECT_EQ(SoundBank::Clip(c.sound), made) << "made once, shared after";
  }
  EXPECT_EQ(names.size(), std::size(cases)) << "no two sounds share a name";
}

TEST(SoundBank, SoundsCarryTheirMeaningInPitchAndShape) {
  // The coin rises; the shot falls; the explosion rumbles lower than the shot.
  const AudioClip& coin = clip(Sound::Coin);
  EXPECT_GT(crossingRate(coin, coin.length() * 0.4f, coin.length() * 0.9f),
            crossingRate(coin, 0.005f, coin.length() * 0.2f) * 1.2f);
  EXPECT_LT(crossingRate(clip(Sound::Explosion), 0.15f, 0.45f),
            crossingRate(clip(Sound::Shot), 0.0f, 0.05f) * 0.5f);

  // Good news climbs, bad news falls: the level-up and the health pick-up end higher than they start,
  // the game over ends lower.
  for (Sound s : {Sound::LevelUp, Sound::HealthPickup, Sound::DoublePickup}) {
    const AudioClip& c = clip(s);
    SCOPED_TRACE(c.name);
    EXPECT_GT(crossingRate(c, c.length() * 0.55f, c.length() * 0.8f),
              crossingRate(c, 0.0f, c.length() * 0.15f));
  }
  const AudioClip& over = clip(Sound::GameOver);
  EXPECT_LT(crossingRate(over, over.length() * 0.6f, over.length() * 0.9f), crossingRate(over, 0.0f, 0.2f));

  // The refusal is a low buzz, well under the purchase's ring.
  EXPECT_LT(crossingRate(clip(Sound::Refused), 0.0f, 0.1f),
            crossingRate(clip(Sound::Purchase), 0.0f, 0.1f) * 0.5f);

  // The hit and the menu click are over almost at once: most of their energy is at the start.
  for (Sound s : {Sound::CannonHit, Sound::MenuClick}) {
    const AudioClip& c = clip(s);
    SCOPED_TRACE(c.name);
    EXPECT_GT(energy(c, 0.0f, c.length() * 0.3f), energy(c, c.length() * 0.6f, c.length()) * 4.0f);
  }
  // A rocket's motor builds up before it fades.
  const AudioClip& rocket = clip(Sound::RocketLaunch);
  EXPECT_GT(energy(rocket, 0.1f, 0.25f), energy(rocket, 0.0f, 0.02f));
}
