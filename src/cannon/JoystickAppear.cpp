/*
 * Logs where a press lands, then keeps creado true until the release; the event is read only on
 * the press.
 */
#include "cannon/JoystickAppear.h"

#include "platform/input/PointerEvent.h"
#include "platform/log/Debug.h"
#include "platform/math/NumberFormat.h"

void JoystickAppear::OnPointerDown(platform::PointerEvent& event) {
  platform::Debug::Log(platform::FormatVector(event.position, 1));
  creado = true;
}

void JoystickAppear::OnPointerUp(platform::PointerEvent& /*event*/) {
  creado = false;
}
