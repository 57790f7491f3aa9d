/*
 * Decides how loudly a sound may start by adding the music bed to the loudest part each counted
 * voice still has ahead. play asks admit for a gain; admit drops finished voices, measures the
 * room left and records the new voice. The look-ahead comes from a per-clip envelope, built on
 * first need and reused while the clip lives.
 */
#include "app/sound/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using platform::AudioClip;

namespace {

constexpr std::size_t kBlock = 128;

}  // namespace

float SoundMixer::Peak(const AudioClip& clip) {
  float peak = 0.0f;
  // A non-finite sample counts as silence and anything beyond full scale as 1.
  for (float s : clip.data()) peak = std::max(peak, std::isfinite(s) ? std::min(1.0f, std::abs(s)) : 0.0f);
  return peak;
}

const std::vector<float>& SoundMixer::envelope(const AudioClip& clip) const {
  auto it = envelopes_.find(&clip);
  // The key is a bare address, which a new clip may reuse after the old one is freed; an expired
  // owner marks such a stale entry.
  if (it != envelopes_.end() && !it->second.first.expired()) return it->second.second;
  if (it != envelopes_.end()) envelopes_.erase(it);
  const std::vector<float>& samples = clip.data();
  const std::size_t blocks = (samples.size() + kBlock - 1) / kBlock;
  std::vector<float> suffix(blocks + 1, 0.0f);
  // Walks backwards so each entry covers its own block and everything after it: block peaks 0.2,
  // 0.9, 0.4 become 0.9, 0.9, 0.4, then the closing 0.
  for (std::size_t b = blocks; b-- > 0;) {
    float peak = 0.0f;
    const std::size_t end = std::min(samples.size(), (b + 1) * kBlock);
    for (std::size_t i = b * kBlock; i < end; ++i) {
      const float s = samples[i];
      peak = std::max(peak, std::isfinite(s) ? std::min(1.0f, std::abs(s)) : 0.0f);
    }
    suffix[b] = std::max(peak, suffix[b + 1]);
  }
  // Only clips held by a voice are looked up, so the weak pointer is never of a clip already gone.
  std::weak_ptr<const AudioClip> owner;
  for (const Voice& v : voices_) {
    if (v.clip.get() == &clip) owner = v.clip;
  }
  auto& slot = envelopes_[&clip];
  slot = {owner, std::move(suffix)};
  return slot.second;
}

float SoundMixer::remainingPeak(const AudioClip& clip, double seconds) const {
  if (clip.sampleRate <= 0) return 0.0f;
  const std::vector<float>& suffix = envelope(clip);
  // A device that started the voice late is further back in the clip than our clock says.
  const double at = std::max(0.0, seconds - kStartSlack) * clip.sampleRate;
  const auto block = static_cast<std::size_t>(at) / kBlock;
  return block < suffix.size() ? suffix[block] : 0.0f;
}

float SoundMixer::headroomUsed(double now) const {
  float used = bed_;
  for (const Voice& v : voices_) used += v.volume * remainingPeak(*v.clip, now - v.start);
  return used;
}

float SoundMixer::admit(double now, const std::shared_ptr<const AudioClip>& clip, float volume) {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) {
                                 return now - v.start > static_cast<double>(v.clip->length()) + kStartSlack;
                               }),
                voices_.end());
  // Follows the voice cleanup, which may have released a clip's last owner.
  for (auto it = envelopes_.begin(); it != envelopes_.end();) {
    it = it->second.first.expired() ? envelopes_.erase(it) : std::next(it);
  }
  if (!clip || clip->frameCount() == 0 || !(volume > 0.0f)) return 0.0f;
  const float peak = Peak(*clip);
  if (peak <= 0.0f) return 0.0f;
  const float room = kCeiling - headroomUsed(now);
  // With 0.18 of room and a clip peaking at 0.9, a wanted 0.5 is cut to 0.2. No room gives zero or
  // less, which the next check rejects.
  const float gain = std::min(std::min(volume, 1.0f), room / peak);
  if (gain < kQuietest) return 0.0f;
  voices_.push_back(Voice{clip, now, gain});
  return gain;
}

platform::VoiceId SoundMixer::play(platform::AudioBackend& backend, double now,
                                   const std::shared_ptr<const AudioClip>& clip, float volume) {
  const float gain = admit(now, clip, volume);
  if (gain <= 0.0f) return 0;
  return backend.play(clip, platform::VoiceSettings{gain, false});
}
