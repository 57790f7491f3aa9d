#pragma once

#include <string>

#include "platform/math/Math.h"

/// One change the game's input layer saw, in the order it saw it. Frames pass between them (`Next`).
struct ReplayEvent {
  enum class Kind {
    /// `frames` game frames go by; the events after it belong to the frame that many later.
    Next,
    PointerDown,
    PointerMove,
    PointerUp,
    /// An axis took `value`.
    Axis,
    /// A key went down (`down`) or up.
    Key,
    /// The screen became `width` × `height`.
    Screen,
    /// The window lost focus and the pause button was released for the player.
    FocusPause,
  };

  Kind kind = Kind::Next;
  int frames = 0;
  int pointerId = 0;
  platform::Vector2 position{0.0f};
  std::string name;
  float value = 0.0f;
  bool down = false;
  int width = 0;
  int height = 0;
};
