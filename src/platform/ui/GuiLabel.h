#pragma once

#include <string>

#include "platform/math/Rect.h"
#include "platform/ui/GUIStyle.h"

namespace platform {

/// One label drawn by GUI::Label during this frame's OnGUI pass.
struct GuiLabel {
  /// As given: pixels, origin top-left, y down.
  Rect rect;
  /// The same rectangle with the origin bottom-left, y up, like every other screen rectangle.
  Rect screenRect;
  std::string text;
  GUIStyle style;
};

}  // namespace platform
