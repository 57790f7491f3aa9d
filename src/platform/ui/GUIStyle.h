#pragma once

#include "platform/math/Color.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

/// How an immediate-mode label is drawn.
struct GUIStyle {
  /// Pixels; 0 means the renderer's default size.
  int fontSize = 0;
  Color textColor = Color::black();
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace platform
