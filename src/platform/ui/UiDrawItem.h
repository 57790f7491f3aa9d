#pragma once

#include "platform/math/Rect.h"

namespace platform {

class GameObject;
class Image;
class Text;

/// One active Image or Text in draw order, for the renderer. The pointers are valid until the objects
/// change (read the list right after a frame, do not keep it).
struct UiDrawItem {
  const GameObject* object = nullptr;
  /// Exactly one of these is set.
  const Image* image = nullptr;
  const Text* text = nullptr;
  /// Screen pixels, origin bottom-left.
  Rect screenRect;
  /// Canvas units to pixels (font sizes are in canvas units).
  float scale = 1.0f;
  int sortingOrder = 0;
};

}  // namespace platform
