#pragma once

#include <functional>
#include <string_view>

#include <glm/vec2.hpp>

#include "render/Frame.h"

/// The picture a phone held sideways shows instead of the game: the whole surface dark, a phone lying
/// down, an arrow and the phone upright, and the words "turn your phone" and why, in the player's
/// language, sized to fit whatever the surface's shape. The game waits while it shows.
class TurnPhoneScreen {
 public:
  /// How wide and tall a text is at a pixel size, in pixels (the renderer's font).
  using Measure = std::function<glm::vec2(std::string_view text, float pixelSize)>;

  /// Fills `frame` with the picture for a surface of `width` x `height` pixels.
  static void Build(render::Frame& frame, int width, int height, const Measure& measure);
};
