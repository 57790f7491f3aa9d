#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

/// A text label in its object's RectTransform. Labels let presses through by default, so a label on a
/// button does not hide the button from the pointer.
class Text : public Graphic {
 public:
  Text() {
    color = Color::black();
    raycastTarget = false;
  }

  std::string text;
  /// In canvas units; the renderer multiplies by the canvas scale.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// A ring drawn round every letter in this colour (transparent: none), so text holds over a picture.
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace platform
