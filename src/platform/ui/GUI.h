#pragma once

#include <string>

#include "platform/math/Rect.h"
#include "platform/ui/GUIStyle.h"

namespace platform {

/// The immediate-mode overlay, used from OnGUI. Rectangles are in screen pixels with the origin at the
/// TOP-left and y growing downwards (unlike the rest of the UI); UiSystem::guiLabels() gives both forms.
class GUI {
 public:
  /// Draws `text` in `pixelRect` this frame. Outside an OnGUI pass the label is dropped at the next pass.
  static void Label(const Rect& pixelRect, const std::string& text, const GUIStyle& style = {});
};

}  // namespace platform
