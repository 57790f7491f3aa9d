/*
 * Synthesises a three-voice tune from note tables. MenuTheme measures the voices with Frames to
 * fix the clip's length, and defers the rendering to a callback. There Render mixes lead, bass and
 * hats one after another into a single buffer, each starting from sample 0, and the sum is
 * clamped. Frames and Render must round note lengths alike, or the announced length would differ
 * from the samples delivered.
 */
#include "scenes/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

using platform::AudioClip;

namespace {

// A cheerful eight-bar loop in C major: I - vi - IV - V, twice, the second time with a lifted ending.
constexpr MusicSynth::Note kLead[] = {
    {72, 0.5f}, {76, 0.5f}, {79, 0.5f}, {76, 0.5f}, {72, 0.5f}, {76, 0.5f}, {79, 1.0f}, {69, 0.5f},
    {72, 0.5f}, {76, 0.5f}, {72, 0.5f}, {69, 0.5f}, {72, 0.5f}, {76, 1.0f}, {65, 0.5f}, {69, 0.5f},
    {72, 0.5f}, {69, 0.5f}, {77, 0.5f}, {76, 0.5f}, {74, 1.0f}, {67, 0.5f}, {71, 0.5f}, {74, 0.5f},
    {71, 0.5f}, {79, 1.0f}, {-1, 1.0f}, {72, 0.5f}, {76, 0.5f}, {79, 0.5f}, {84, 0.5f}, {83, 0.5f},
    {79, 0.5f}, {76, 1.0f}, {69, 0.5f}, {72, 0.5f}, {76, 0.5f}, {81, 0.5f}, {79, 0.5f}, {76, 0.5f},
    {72, 1.0f}, {65, 0.5f}, {69, 0.5f}, {72, 0.5f}, {77, 0.5f}, {76, 0.5f}, {74, 0.5f}, {72, 1.0f},
    {74, 0.5f}, {76, 0.5f}, {77, 0.5f}, {79, 0.5f}, {84, 1.5f}, {-1, 0.5f},
};
// Adds up to 32 beats, like the lead and the hats; a voice of another length would fall silent
// before the loop restarts or stretch it.
constexpr MusicSynth::Note kBass[] = {
    {48, 1.0f}, {48, 1.0f}, {55, 1.0f}, {48, 1.0f}, {45, 1.0f}, {45, 1.0f}, {52, 1.0f}, {45, 1.0f},
    {41, 1.0f}, {41, 1.0f}, {48, 1.0f}, {41, 1.0f}, {43, 1.0f}, {43, 1.0f}, {50, 1.0f}, {43, 1.0f},
    {48, 1.0f}, {48, 1.0f}, {55, 1.0f}, {48, 1.0f}, {45, 1.0f}, {45, 1.0f}, {52, 1.0f}, {45, 1.0f},
    {41, 1.0f}, {41, 1.0f}, {48, 1.0f}, {41, 1.0f}, {43, 1.0f}, {47, 1.0f}, {48, 2.0f},
};
// Off-beat hats, two to a beat, over all 32 beats.
constexpr int kHatBeats = 32;

// Pitch 69 is 440 Hz and 12 steps double it, so 81 gives 880.
float frequency(int pitch) {
  return 440.0f * std::pow(2.0f, static_cast<float>(pitch - 69) / 12.0f);
}

// A short attack and a decay to a sustain level, released over the note's last tenth.
float envelope(float t, float length) {
  // Seconds, whatever the note's length, while the release scales with it: a half-beat note of
  // 0.227 s fades over its last 0.023 s.
  const float attack = 0.01f;
  const float release = length * 0.1f;
  // Both branches give 1.0 where they meet, so the level doesn't jump; it then sinks toward 0.7.
  float level = t < attack ? t / attack : 0.7f + 0.3f * std::exp(-(t - attack) * 8.0f);
  if (t > length - release) level *= std::fmax(0.0f, (length - t) / release);
  return level;
}

}  // namespace

void MusicSynth::Render(const Note* notes, int count, Wave wave, float volume, std::vector<float>& samples) {
  const float secondsPerBeat = 60.0f / kBeatsPerMinute;
  std::uint32_t noise = 0x9e3779b9u;  // fixed seed: the tune is the same every time
  size_t at = 0;
  for (int n = 0; n < count; ++n) {
    const float length = notes[n].beats * secondsPerBeat;
    const size_t frames = static_cast<size_t>(length * static_cast<float>(kSampleRate));
    // Grows for rests too, and the new samples are zero, so a rest stays silent and later voices
    // can add to what is there.
    if (samples.size() < at + frames) samples.resize(at + frames, 0.0f);
    if (notes[n].pitch >= 0) {
      const float f = frequency(notes[n].pitch);
      for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSampleRate);
        // Position within the wave's cycle, 0 up to 1, starting afresh with each note.
        const float phase = std::fmod(t * f, 1.0f);
        float v = 0.0f;
        switch (wave) {
          case Wave::Square:
            v = phase < 0.5f ? 1.0f : -1.0f;
            break;
          case Wave::Triangle:
            v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
            break;
          case Wave::Noise:
            // A xorshift step; the state must never be zero, or it would stay zero. Noise ignores
            // the pitch, which only has to be non-negative to sound.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            v = static_cast<float>(noise & 0xffffu) / 32767.5f - 1.0f;
            break;
        }
        samples[at + i] += v * envelope(t, length) * volume;
      }
    }
    at += frames;
  }
}

namespace {

// Each beat is a 0.5 rest, a 0.08 tick and a 0.42 rest, which puts one tick halfway through it.
std::vector<MusicSynth::Note> hats() {
  std::vector<MusicSynth::Note> out;
  for (int i = 0; i < kHatBeats; ++i) {
    out.push_back({-1, 0.5f});
    out.push_back({100, 0.08f});
    out.push_back({-1, 0.42f});
  }
  return out;
}

}  // namespace

size_t MusicSynth::Frames(const Note* notes, int count) {
  const float secondsPerBeat = 60.0f / kBeatsPerMinute;
  size_t at = 0;
  for (int n = 0; n < count; ++n) {
    // Cut to whole samples per note, as in Render: half a beat is 5011.36 samples and counts as
    // 5011. Rounding only the total would give another length.
    at += static_cast<size_t>(notes[n].beats * secondsPerBeat * static_cast<float>(kSampleRate));
  }
  return at;
}

std::shared_ptr<const AudioClip> MusicSynth::MenuTheme() {
  // Deferred: the tune is synthesised when a sound device first plays it, never in a silent run.
  static const std::shared_ptr<const AudioClip> theme = [] {
    const std::vector<Note> hat = hats();
    // The longest voice decides: the hats' short notes lose more to rounding, giving 320672
    // samples against 320705 for lead and bass, about 14.5 s.
    const size_t frames = std::max({Frames(kLead, static_cast<int>(std::size(kLead))),
                                    Frames(kBass, static_cast<int>(std::size(kBass))),
                                    Frames(hat.data(), static_cast<int>(hat.size()))});
    return AudioClip::Deferred("MenuTheme", kSampleRate, frames, [] {
      std::vector<float> samples;
      Render(kLead, static_cast<int>(std::size(kLead)), Wave::Square, 0.18f, samples);
      Render(kBass, static_cast<int>(std::size(kBass)), Wave::Triangle, 0.35f, samples);
      // Made again because the outer list is gone by the time this callback runs.
      const std::vector<Note> hat = hats();
      Render(hat.data(), static_cast<int>(hat.size()), Wave::Noise, 0.06f, samples);
      // The volumes add up to 0.59, so this only bites if they are raised past 1.
      for (float& s : samples) s = std::fmax(-1.0f, std::fmin(1.0f, s));
      return samples;
    });
  }();
  return theme;
}
