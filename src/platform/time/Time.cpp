/*
 * Reads and writes the clock of whichever engine is current at the moment of the call; nothing is
 * cached here, so the values change as soon as the engine's TimeState does.
 */
#include "platform/time/Time.h"

#include "platform/core/Engine.h"

namespace platform {

float Time::time() {
  return static_cast<float>(Engine::current().time().time);
}

float Time::deltaTime() {
  const TimeState& t = Engine::current().time();
  // Only a zero scale alters the fixed step: at scale 0.5 it still reads 0.02, not 0.01.
  if (t.inFixedStep) return t.timeScale > 0.0f ? kFixedStep : 0.0f;
  return t.deltaTime;
}

float Time::unscaledDeltaTime() {
  return Engine::current().time().unscaledDeltaTime;
}
float Time::timeScale() {
  return Engine::current().time().timeScale;
}
void Time::setTimeScale(float scale) {
  Engine::current().time().timeScale = scale < 0.0f ? 0.0f : scale;
}
int Time::frameCount() {
  return Engine::current().time().frameCount;
}
float Time::realtimeSinceStartup() {
  return static_cast<float>(Engine::current().time().realtime);
}

}  // namespace platform
