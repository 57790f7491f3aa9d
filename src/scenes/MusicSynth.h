#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

/// The menus' music, made in code: a short looping tune (lead, bass and a ticking hat) rendered once,
/// when a sound device first plays it, from a score of note numbers and lengths into a mono clip.
class MusicSynth {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr float kBeatsPerMinute = 132.0f;

  /// The title and workshop tune, shared; its samples are made on the first AudioClip::data().
  [[nodiscard]] static std::shared_ptr<const platform::AudioClip> MenuTheme();

  /// One note of a voice: MIDI note number (negative for a rest) and length in beats.
  struct Note {
    int pitch;
    float beats;
  };
  enum class Wave { Square, Triangle, Noise };
  /// Adds a voice to `samples` (which grows to fit) at `volume`.
  static void Render(const Note* notes, int count, Wave wave, float volume, std::vector<float>& samples);
  /// How many samples Render gives these notes.
  [[nodiscard]] static size_t Frames(const Note* notes, int count);
};
