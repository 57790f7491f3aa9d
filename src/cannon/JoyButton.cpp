/*
 * Keeps pulsado in step with the pointer: true on press, false on release.
 */
#include "cannon/JoyButton.h"

void JoyButton::OnPointerDown(platform::PointerEvent& /*event*/) {
  pulsado = true;
}

void JoyButton::OnPointerUp(platform::PointerEvent& /*event*/) {
  pulsado = false;
}
