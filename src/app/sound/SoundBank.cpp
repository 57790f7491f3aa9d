#include "app/sound/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "scenes/MusicSynth.h"

using platform::AudioClip;

namespace {

using Note = MusicSynth::Note;
using Wave = MusicSynth::Wave;
using Samples = std::vector<float>;

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(MusicSynth::kSampleRate);

// Note lengths are in the synthesiser's beats; effects are thought of in seconds.
constexpr float sec(float seconds) {
  return seconds * MusicSynth::kBeatsPerMinute / 60.0f;
}

template <std::size_t N>
void render(const Note (&notes)[N], Wave wave, float volume, Samples& samples) {
  MusicSynth::Render(notes, static_cast<int>(N), wave, volume, samples);
}

float timeAt(std::size_t i) {
  return static_cast<float>(i) / kRate;
}

// A one-pole low-pass whose cutoff (Hz) follows `cutoff(t)`, and a gain curve `gain(t)` after it.
template <class Cutoff, class Gain>
void shape(Samples& s, Cutoff cutoff, Gain gain) {
  float low = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeAt(i);
    const float k = 1.0f - std::exp(-2.0f * kPi * cutoff(t) / kRate);
    low += k * (s[i] - low);
    s[i] = low * gain(t);
  }
}

void mixInto(Samples& into, const Samples& from, float gain = 1.0f, float at = 0.0f) {
  const auto offset = static_cast<std::size_t>(at * kRate);
  if (into.size() < offset + from.size()) into.resize(offset + from.size(), 0.0f);
  for (std::size_t i = 0; i < from.size(); ++i) into[offset + i] += from[i] * gain;
}

// A sine sweep from `from` to `to` Hz over `seconds`, fading out: thuds and whooshes.
Samples sweep(float from, float to, float seconds, float decay) {
  Samples s(static_cast<std::size_t>(seconds * kRate));
  float phase = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = timeAt(i);
    const float f = from * std::pow(to / from, t / seconds);
    phase += f / kRate;
    s[i] = std::sin(2.0f * kPi * phase) * std::exp(-t * decay);
  }
  return s;
}

std::shared_ptr<const AudioClip> finish(const char* name, Samples samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = MusicSynth::kSampleRate;
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  const float gain = peak > 0.0f ? SoundBank::kClipPeak / peak : 0.0f;
  for (float& s : samples) s *= gain;
  // A few milliseconds of fade at the end, so a clip cut short by its last note never clicks.
  const std::size_t tail = std::min<std::size_t>(samples.size(), 64);
  for (std::size_t i = 0; i < tail; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / 64.0f;
  clip->samples = std::move(samples);
  return clip;
}

Samples shot() {
  // A quick falling arpeggio over a puff of noise: the classic "pew".
  constexpr Note kPew[] = {{88, 0.04f}, {84, 0.04f}, {79, 0.04f}, {74, 0.05f}, {69, 0.07f}};
  constexpr Note kPuff[] = {{100, 0.1f}};
  Samples s;
  render(kPew, Wave::Square, 0.5f, s);
  render(kPuff, Wave::Noise, 0.25f, s);
  return s;
}

Samples explosion() {
  constexpr Note kRumble[] = {{40, 0.15f}, {35, 0.2f}, {31, 0.3f}, {28, 0.6f}};
  constexpr Note kBlast[] = {{100, 1.25f}};
  Samples noise;
  render(kBlast, Wave::Noise, 1.0f, noise);
  // Low-passed more and more as it fades, from a crack to a distant roll.
  shape(
      noise, [](float t) { return 2500.0f * std::exp(-t * 5.0f) + 150.0f; },
      [](float t) { return std::exp(-t * 4.5f); });
  Samples rumble;
  render(kRumble, Wave::Triangle, 0.6f, rumble);
  for (std::size_t i = 0; i < rumble.size(); ++i) rumble[i] *= std::exp(-timeAt(i) * 3.0f);
  mixInto(noise, rumble);
  return noise;
}

Samples coin() {
  // Two bright notes a fourth apart, the second ringing on.
  constexpr Note kDing[] = {{83, 0.15f}, {88, 0.45f}};
  Samples s;
  render(kDing, Wave::Square, 0.4f, s);
  return s;
}

Samples cannonHit() {
  // A dull thump under a short metallic clank: armour taking a blow.
  Samples s = sweep(180.0f, 55.0f, 0.28f, 11.0f);
  constexpr Note kClank[] = {{62, sec(0.05f)}, {61, sec(0.06f)}};
  Samples clank;
  render(kClank, Wave::Square, 0.35f, clank);
  for (std::size_t i = 0; i < clank.size(); ++i) clank[i] *= std::exp(-timeAt(i) * 25.0f);
  mixInto(s, clank);
  constexpr Note kGrit[] = {{100, sec(0.12f)}};
  Samples grit;
  render(kGrit, Wave::Noise, 1.0f, grit);
  shape(
      grit, [](float) { return 1800.0f; }, [](float t) { return 0.5f * std::exp(-t * 30.0f); });
  mixInto(s, grit);
  return s;
}

Samples healthPickup() {
  // A warm rising major arpeggio: mended.
  constexpr Note kUp[] = {{67, sec(0.07f)}, {71, sec(0.07f)}, {74, sec(0.07f)}, {79, sec(0.25f)}};
  Samples s;
  render(kUp, Wave::Triangle, 0.8f, s);
  constexpr Note kShine[] = {{-1, sec(0.21f)}, {91, sec(0.25f)}};
  render(kShine, Wave::Square, 0.12f, s);
  return s;
}

Samples ammoPickup() {
  // Two mechanical clacks, as a magazine goes in, and a blip.
  Samples s;
  constexpr Note kClack[] = {{100, sec(0.025f)}, {-1, sec(0.06f)}, {100, sec(0.03f)}};
  render(kClack, Wave::Noise, 0.9f, s);
  shape(
      s, [](float) { return 3000.0f; }, [](float) { return 1.0f; });
  constexpr Note kBlip[] = {{-1, sec(0.12f)}, {72, sec(0.05f)}, {79, sec(0.1f)}};
  render(kBlip, Wave::Square, 0.3f, s);
  return s;
}

Samples doublePickup() {
  // A fast climb of two octaves: power on.
  constexpr Note kClimb[] = {{64, sec(0.035f)}, {67, sec(0.035f)}, {71, sec(0.035f)}, {76, sec(0.035f)},
                             {79, sec(0.035f)}, {83, sec(0.035f)}, {88, sec(0.2f)}};
  Samples s;
  render(kClimb, Wave::Square, 0.35f, s);
  constexpr Note kUnder[] = {{52, sec(0.45f)}};
  render(kUnder, Wave::Triangle, 0.5f, s);
  return s;
}

Samples levelUp() {
  // A short brass-like fanfare: da-da-da-daa, with the bass on the root.
  constexpr Note kLead[] = {{72, sec(0.09f)}, {76, sec(0.09f)}, {79, sec(0.09f)}, {84, sec(0.45f)}};
  constexpr Note kHarmony[] = {{-1, sec(0.27f)}, {79, sec(0.45f)}};
  constexpr Note kBass[] = {{48, sec(0.27f)}, {36, sec(0.45f)}};
  Samples s;
  render(kLead, Wave::Square, 0.35f, s);
  render(kHarmony, Wave::Square, 0.2f, s);
  render(kBass, Wave::Triangle, 0.6f, s);
  return s;
}

Samples bossArrives() {
  // A low siren over a drum roll: something big is coming.
  Samples s;
  constexpr Note kSiren[] = {{45, sec(0.3f)}, {44, sec(0.3f)}, {45, sec(0.3f)}, {39, sec(0.7f)}};
  render(kSiren, Wave::Square, 0.3f, s);
  constexpr Note kLow[] = {{33, sec(0.6f)}, {27, sec(1.0f)}};
  render(kLow, Wave::Triangle, 0.7f, s);
  for (int i = 0; i < 8; ++i) {
    Samples drum = sweep(120.0f, 50.0f, 0.16f, 18.0f);
    mixInto(s, drum, 0.6f + 0.05f * static_cast<float>(i), 0.9f + 0.08f * static_cast<float>(i));
  }
  return s;
}

Samples bossDefeated() {
  // A triumphant run up to a held major chord.
  constexpr Note kLead[] = {
      {67, sec(0.1f)}, {72, sec(0.1f)}, {76, sec(0.1f)}, {79, sec(0.1f)}, {84, sec(0.8f)}};
  constexpr Note kThird[] = {{-1, sec(0.4f)}, {76, sec(0.8f)}};
  constexpr Note kFifth[] = {{-1, sec(0.4f)}, {79, sec(0.8f)}};
  constexpr Note kBass[] = {{43, sec(0.4f)}, {48, sec(0.8f)}};
  Samples s;
  render(kLead, Wave::Square, 0.3f, s);
  render(kThird, Wave::Square, 0.15f, s);
  render(kFifth, Wave::Triangle, 0.3f, s);
  render(kBass, Wave::Triangle, 0.6f, s);
  return s;
}

Samples rocketLaunch() {
  // A hiss that opens up as the motor lights, over a rising roar.
  constexpr Note kHiss[] = {{100, sec(0.6f)}};
  Samples s;
  render(kHiss, Wave::Noise, 1.0f, s);
  shape(
      s, [](float t) { return 300.0f + 4000.0f * std::min(1.0f, t / 0.25f); },
      [](float t) { return std::min(1.0f, t / 0.15f) * std::exp(-t * 4.0f); });
  Samples roar = sweep(70.0f, 160.0f, 0.6f, 4.0f);
  for (std::size_t i = 0; i < roar.size(); ++i) roar[i] *= std::min(1.0f, timeAt(i) / 0.15f);
  mixInto(s, roar, 0.5f);
  return s;
}

Samples gameOver() {
  // A slow falling line in minor, ending low: the run is over.
  constexpr Note kLead[] = {{72, sec(0.25f)}, {67, sec(0.25f)}, {63, sec(0.25f)}, {60, sec(0.8f)}};
  constexpr Note kBass[] = {{48, sec(0.5f)}, {44, sec(0.25f)}, {36, sec(0.8f)}};
  Samples s;
  render(kLead, Wave::Triangle, 0.6f, s);
  render(kLead, Wave::Square, 0.12f, s);
  render(kBass, Wave::Triangle, 0.5f, s);
  return s;
}

Samples menuClick() {
  // A short, soft tick.
  Samples s = sweep(1800.0f, 900.0f, 0.04f, 90.0f);
  constexpr Note kTick[] = {{100, sec(0.012f)}};
  render(kTick, Wave::Noise, 0.3f, s);
  return s;
}

Samples refused() {
  // Two low buzzes: no.
  constexpr Note kBuzz[] = {{40, sec(0.11f)}, {-1, sec(0.05f)}, {40, sec(0.16f)}};
  Samples s;
  render(kBuzz, Wave::Square, 0.5f, s);
  shape(
      s, [](float) { return 900.0f; }, [](float) { return 1.0f; });
  return s;
}

Samples purchase() {
  // A cash-register ring: three bright notes, the last one held.
  constexpr Note kRing[] = {{84, sec(0.06f)}, {88, sec(0.06f)}, {91, sec(0.3f)}};
  Samples s;
  render(kRing, Wave::Square, 0.35f, s);
  constexpr Note kBody[] = {{60, sec(0.1f)}};
  render(kBody, Wave::Triangle, 0.5f, s);
  return s;
}

Samples lowHealth() {
  // A two-tone warning, like a dashboard alarm.
  constexpr Note kAlarm[] = {{81, sec(0.12f)}, {76, sec(0.12f)}, {81, sec(0.12f)}, {76, sec(0.18f)}};
  Samples s;
  render(kAlarm, Wave::Square, 0.35f, s);
  return s;
}

Samples lowAmmo() {
  // The dry click of a near-empty magazine, twice.
  Samples s;
  constexpr Note kClick[] = {{100, sec(0.02f)}, {-1, sec(0.1f)}, {100, sec(0.02f)}};
  render(kClick, Wave::Noise, 1.0f, s);
  shape(
      s, [](float) { return 5000.0f; }, [](float) { return 1.0f; });
  constexpr Note kTone[] = {{-1, sec(0.02f)}, {67, sec(0.05f)}, {-1, sec(0.07f)}, {64, sec(0.08f)}};
  render(kTone, Wave::Square, 0.25f, s);
  return s;
}

struct Entry {
  const char* name;
  Samples (*make)();
  float volume;
};

constexpr std::array<Entry, SoundBank::kCount> kEntries = {{
    {"Shot", shot, 0.45f},
    {"Explosion", explosion, 0.6f},
    {"Coin", coin, 0.45f},
    {"CannonHit", cannonHit, 0.65f},
    {"HealthPickup", healthPickup, 0.55f},
    {"AmmoPickup", ammoPickup, 0.55f},
    {"DoublePickup", doublePickup, 0.55f},
    {"LevelUp", levelUp, 0.6f},
    {"BossArrives", bossArrives, 0.7f},
    {"BossDefeated", bossDefeated, 0.7f},
    {"RocketLaunch", rocketLaunch, 0.45f},
    {"GameOver", gameOver, 0.7f},
    {"MenuClick", menuClick, 0.4f},
    {"Refused", refused, 0.5f},
    {"Purchase", purchase, 0.55f},
    {"LowHealth", lowHealth, 0.5f},
    {"LowAmmo", lowAmmo, 0.5f},
}};

}  // namespace

std::shared_ptr<const AudioClip> SoundBank::Clip(Sound sound) {
  static std::array<std::shared_ptr<const AudioClip>, kCount> clips;
  const auto i = static_cast<std::size_t>(sound);
  if (i >= clips.size()) return nullptr;
  if (!clips[i]) clips[i] = finish(kEntries[i].name, kEntries[i].make());
  return clips[i];
}

const char* SoundBank::Name(Sound sound) noexcept {
  const auto i = static_cast<std::size_t>(sound);
  return i < kEntries.size() ? kEntries[i].name : "";
}

float SoundBank::Volume(Sound sound) noexcept {
  const auto i = static_cast<std::size_t>(sound);
  return i < kEntries.size() ? kEntries[i].volume : 0.0f;
}
