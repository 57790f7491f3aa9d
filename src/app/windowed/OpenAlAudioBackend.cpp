/*
 * Plays clips through OpenAL, with one source for each audible voice and one buffer for each clip,
 * shared by the voices that play it. play() first clears out finished voices and the buffers of
 * clips that are gone, then finds or fills the clip's buffer and starts a source on it. Voice
 * volume is the source's gain, while master volume and mute act together on the listener's gain.
 * Calls with an id that has no source do nothing, so callers need not know whether a voice was
 * audible or has ended.
 */
#include "app/windowed/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/log/Debug.h"

using platform::AudioClip;
using platform::VoiceId;
using platform::VoiceSettings;

namespace {

ALCdevice* deviceOf(void* p) {
  return static_cast<ALCdevice*>(p);
}

// The finite check comes first because std::clamp would let NaN through; infinity also becomes 0,
// not full volume.
float clampVolume(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

#ifdef __EMSCRIPTEN__
// A browser's OpenAL is Web Audio: no drivers to quieten.
void quietenDrivers() {}
#else
// ALSA prints its configuration complaints straight to standard error when there is no sound card;
// our own one log line says the same, so its printer is turned off (when ALSA is there at all).
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void quietenDrivers() {
  // The last argument 0 keeps a log level the user has already set.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&quietAlsa);
    // Left loaded: OpenAL opens the same library and must see the quiet handler.
  }
}
#endif

}  // namespace

OpenAlAudioBackend::OpenAlAudioBackend(const std::string& deviceName) {
  quietenDrivers();
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (device == nullptr) {
    throw std::runtime_error(deviceName.empty()
                                 ? "no sound device could be opened"
                                 : "the sound device '" + deviceName + "' could not be opened");
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // The destructor does not run when a constructor throws, so this path must itself release the
  // context, if there is one, and then the device.
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    throw std::runtime_error("the sound device gave no OpenAL context");
  }
  device_ = device;
  context_ = context;
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  deviceName_ = name != nullptr ? name : "";
  applyListenerGain();
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  // The order matters: OpenAL refuses to delete a buffer still attached to a source, and both need
  // the context, which must stop being current before it is destroyed.
  for (auto& [id, voice] : voices_) {
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(deviceOf(device_));
}

std::unique_ptr<platform::AudioBackend> OpenAlAudioBackend::CreateOrSilent(const std::string& deviceName) {
  try {
    return std::make_unique<OpenAlAudioBackend>(deviceName);
  } catch (const std::exception& e) {
    platform::Debug::Log(std::string("sound: ") + e.what() + "; the game plays silent");
    return std::make_unique<platform::SilentAudioBackend>();
  }
}

unsigned OpenAlAudioBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
  // The key is the clip's bare address, which a later clip may reuse, so a hit counts only while
  // the recorded clip is still alive.
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end() && !it->second.clip.expired()) return it->second.id;
  if (it != buffers_.end()) {
    // A new clip at the address of one that is gone: its old buffer is no voice's any more.
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  const std::vector<float>& samples = clip->data();
  std::vector<ALshort> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    // Full scale maps to 32767 either way: 0.5 becomes 16384, -1 becomes -32767, and a sample that
    // is not finite becomes silence.
    const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return static_cast<ALshort>(std::lround(v * 32767.0f));
  });
  ALuint id = 0;
  alGenBuffers(1, &id);
  alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
               clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    // Nothing has been cached, so the next play of this clip tries again; 0 tells play() to return
    // a voice without a source.
    return 0;
  }
  buffers_[clip.get()] = Buffer{clip, id};
  return id;
}

VoiceId OpenAlAudioBackend::play(const std::shared_ptr<const AudioClip>& clip,
                                 const VoiceSettings& settings) {
  reap();
  VoiceId voice = ++lastVoice_;
  // Skips 0 should the counter come round to it.
  if (voice == 0) voice = ++lastVoice_;
  // A clip that cannot be heard still gets a voice, so the engine's bookkeeping stays the same.
  if (!clip || clip->frameCount() == 0 || clip->sampleRate <= 0) return voice;
  const unsigned buffer = bufferFor(clip);
  if (buffer == 0) return voice;
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return voice;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  // Placed at the listener's own position, so distance does not weaken the sound.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_GAIN, clampVolume(settings.volume));
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
  voices_[voice] = Voice{source, clip, settings.loop};
  return voice;
}

void OpenAlAudioBackend::stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  alDeleteSources(1, &it->second.source);
  voices_.erase(it);
}

void OpenAlAudioBackend::update(VoiceId voice, const VoiceSettings& settings) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourcef(it->second.source, AL_GAIN, clampVolume(settings.volume));
  alSourcei(it->second.source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
  // reap() goes by this copy: a voice switched from looping to not looping can be cleared once it
  // stops.
  it->second.loop = settings.loop;
}

void OpenAlAudioBackend::setMasterVolume(float volume) {
  // Stored even while muted, so unmuting brings back the latest volume.
  master_ = clampVolume(volume);
  applyListenerGain();
}

void OpenAlAudioBackend::setMuted(bool muted) {
  muted_ = muted;
  applyListenerGain();
}

bool OpenAlAudioBackend::isPlaying(VoiceId voice) const {
  const auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  // Starting from AL_STOPPED makes a failed query read as not playing; reap() starts from
  // AL_PLAYING, so there a failed query keeps the voice.
  ALint state = AL_STOPPED;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void OpenAlAudioBackend::reap() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    ALint state = AL_PLAYING;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    // A looping voice stays until stop() or the destructor removes it.
    if (!it->second.loop && state == AL_STOPPED) {
      alDeleteSources(1, &it->second.source);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  // Buffers come after voices, so a source that has just finished no longer holds its buffer.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenAlAudioBackend::applyListenerGain() {
  // Muting only silences the listener: sources run on, and unmuting picks the sound up where it
  // has got to.
  alListenerf(AL_GAIN, muted_ ? 0.0f : master_);
}
