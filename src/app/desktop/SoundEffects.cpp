/*
 * Synthesises three short clips from note lists and plays them for bursts that have just started.
 * The make functions render notes into float samples, which finish() levels and wraps as a clip.
 * Each clip is built at its first request and shared from then on, so that first call bears the
 * cost of the synthesis. PlayBursts() picks clips through For() and hands them to the audio
 * backend.
 */
#include "app/desktop/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "scenes/MusicSynth.h"

using platform::AudioClip;

namespace {

using Note = MusicSynth::Note;
using Wave = MusicSynth::Wave;

std::shared_ptr<const AudioClip> finish(const char* name, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = MusicSynth::kSampleRate;
  // Keep the loudest sample just under full scale so mixing with the music leaves headroom.
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  // A silent clip has peak 0 and gets gain 0 instead of a division by zero. Otherwise a peak of
  // 1.8 gives gain 0.5 and ends at 0.9; quiet clips are raised the same way, so the volumes passed
  // to render() matter only relative to each other within a clip.
  const float gain = peak > 0.0f ? 0.9f / peak : 0.0f;
  for (float& s : samples) s *= gain;
  clip->samples = std::move(samples);
  return clip;
}

// N is deduced from the array, so the count cannot drift from the note list.
template <std::size_t N>
void render(const Note (&notes)[N], Wave wave, float volume, std::vector<float>& samples) {
  MusicSynth::Render(notes, static_cast<int>(N), wave, volume, samples);
}

std::shared_ptr<const AudioClip> makeShot() {
  // A quick falling arpeggio over a puff of noise: the classic "pew".
  constexpr Note kPew[] = {{88, 0.04f}, {84, 0.04f}, {79, 0.04f}, {74, 0.05f}, {69, 0.07f}};
  constexpr Note kPuff[] = {{100, 0.1f}};
  std::vector<float> samples;
  render(kPew, Wave::Square, 0.5f, samples);
  render(kPuff, Wave::Noise, 0.25f, samples);
  return finish("Shot", std::move(samples));
}

std::shared_ptr<const AudioClip> makeExplosion() {
  constexpr Note kRumble[] = {{40, 0.15f}, {35, 0.2f}, {31, 0.3f}, {28, 0.6f}};
  constexpr Note kBlast[] = {{100, 1.25f}};
  std::vector<float> noise;
  render(kBlast, Wave::Noise, 1.0f, noise);
  // The blast's noise is low-passed more and more as it fades, from a crack to a distant roll.
  const float rate = static_cast<float>(MusicSynth::kSampleRate);
  float low = 0.0f;
  for (std::size_t i = 0; i < noise.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    // The cutoff falls from 2650 Hz at the start to about 167 Hz after one second. k is the share
    // of the gap between low and the input closed per sample, so a lower cutoff smooths more.
    const float cutoff = 2500.0f * std::exp(-t * 5.0f) + 150.0f;
    const float k = 1.0f - std::exp(-2.0f * 3.14159265f * cutoff / rate);
    low += k * (noise[i] - low);
    noise[i] = low * std::exp(-t * 4.5f);
  }
  std::vector<float> rumble;
  render(kRumble, Wave::Triangle, 0.6f, rumble);
  // Grown to the longer of the two, so the adding loop cannot run past the end.
  noise.resize(std::max(noise.size(), rumble.size()), 0.0f);
  for (std::size_t i = 0; i < rumble.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    // The rumble fades more slowly than the noise and outlasts it: after one second about 5% is
    // left of it, against 1% of the noise.
    noise[i] += rumble[i] * std::exp(-t * 3.0f);
  }
  return finish("Explosion", std::move(noise));
}

std::shared_ptr<const AudioClip> makeCoin() {
  // Two bright notes a fourth apart, the second ringing on.
  constexpr Note kDing[] = {{83, 0.15f}, {88, 0.45f}};
  std::vector<float> samples;
  render(kDing, Wave::Square, 0.4f, samples);
  return finish("Coin", std::move(samples));
}

}  // namespace

std::shared_ptr<const AudioClip> SoundEffects::Shot() {
  static const std::shared_ptr<const AudioClip> clip = makeShot();
  return clip;
}

std::shared_ptr<const AudioClip> SoundEffects::Explosion() {
  static const std::shared_ptr<const AudioClip> clip = makeExplosion();
  return clip;
}

std::shared_ptr<const AudioClip> SoundEffects::Coin() {
  static const std::shared_ptr<const AudioClip> clip = makeCoin();
  return clip;
}

std::shared_ptr<const AudioClip> SoundEffects::For(render::EffectKind kind) {
  switch (kind) {
    case render::EffectKind::Muzzle:
      return Shot();
    case render::EffectKind::Boom:
      return Explosion();
    case render::EffectKind::ScrewSplash:
      return Coin();
  }
  // Reached only by a value outside the kinds handled above.
  return nullptr;
}

void SoundEffects::PlayBursts(const std::vector<render::EffectBurst>& started,
                              platform::AudioBackend& backend) {
  // Indexed by the kind's number. A kind numbered 3 or higher is skipped silently, so adding one
  // needs a longer array as well as a case in For().
  bool played[3] = {false, false, false};
  for (const render::EffectBurst& burst : started) {
    const auto k = static_cast<std::size_t>(burst.kind);
    if (k >= std::size(played) || played[k]) continue;
    played[k] = true;
    backend.play(For(burst.kind), platform::VoiceSettings{kVolume, false});
  }
}
