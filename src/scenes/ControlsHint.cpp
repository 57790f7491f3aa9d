#include "scenes/ControlsHint.h"

#include "platform/core/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/time/Time.h"

void ControlsHint::Update() {
  // Real seconds: the hint goes even if the run was paused under it.
  shown_ += platform::Time::unscaledDeltaTime();
  const bool used = platform::Input::touchCount() > 0 || platform::Input::GetAxis("Horizontal") != 0.0f ||
                    platform::Input::GetAxis("Vertical") != 0.0f || platform::Input::GetKey("space");
  if (used || shown_ >= kSeconds) gameObject().SetActive(false);
}
