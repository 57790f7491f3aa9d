#pragma once

#include "platform/math/Math.h"

namespace platform {

/// A finger (or the mouse's left button) pressed on or released from a UI control.
struct PointerEvent {
  int pointerId = 0;
  /// Screen pixels, origin bottom-left, y up.
  Vector2 position{0.0f};
  Vector2 pressPosition{0.0f};
};

}  // namespace platform
