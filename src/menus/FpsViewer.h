#pragma once

#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/ui/GUIStyle.h"

/// Draws the frames-per-second figure as an overlay label.
class FpsViewer : public platform::Component {
 public:
  /// The label's area in overlay pixels (origin top-left).
  platform::Rect fpsRect;
  platform::GUIStyle style;

  void Start() override;
  void OnGUI() override;
};
