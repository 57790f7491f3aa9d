/*
 * Words the hint's three notes for a device, then counts down each frame until time or the first
 * input hides it.
 */
#include "scenes/ControlsHint.h"

#include "platform/core/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/time/Time.h"
#include "texts/Texts.h"

void ControlsHint::ShowFor(Device device) {
  const bool keys = device == Device::Keys;
  move->text = Texts::Get(keys ? "hint.move.keys" : "hint.move.touch");
  fire->text = Texts::Get(keys ? "hint.fire.keys" : "hint.fire.touch");
  pause->text = Texts::Get(keys ? "hint.pause.keys" : "hint.pause.touch");
}

void ControlsHint::Update() {
  // Real seconds: the hint goes even if the run was paused under it.
  shown_ += platform::Time::unscaledDeltaTime();
  const bool used = platform::Input::touchCount() > 0 || platform::Input::GetAxis("Horizontal") != 0.0f ||
                    platform::Input::GetAxis("Vertical") != 0.0f || platform::Input::GetKey("space");
  // `shown_` is not reset here, so a hint that timed out and is activated again hides on its next
  // update.
  if (used || shown_ >= kSeconds) gameObject().SetActive(false);
}
