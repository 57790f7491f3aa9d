#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace platform {

/// Something the UI draws in its object's RectTransform. Active through its object's active flag.
class Graphic : public Component {
 public:
  Color color = Color::white();
  /// Whether presses inside it reach this object (or, for a purely visual object, its parent).
  bool raycastTarget = true;
};

}  // namespace platform
