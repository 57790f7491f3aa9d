#include "platform/audio/AudioClip.h"

namespace platform {

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int sampleRate, std::size_t frames,
                                                     std::function<std::vector<float>()> render) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->frames_ = frames;
  clip->render_ = std::move(render);
  return clip;
}

const std::vector<float>& AudioClip::data() const {
  if (!render_ && !made_) return samples;
  if (render_) {
    madeSamples_ = render_();
    // The length was promised before the samples existed; keep the promise either way.
    madeSamples_.resize(frames_, 0.0f);
    render_ = nullptr;
    made_ = true;
  }
  return madeSamples_;
}

}  // namespace platform
