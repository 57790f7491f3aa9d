#pragma once

#include "platform/core/Engine.h"
#include "platform/math/Color.h"

/// What the title and the workshop share: their camera, the two backgrounds the camera chooses between
/// by the screen's shape, and the music object.
class MenuSceneParts {
 public:
  /// "Main Camera" with the layout choice (CameraDestroy) and the sound listener.
  static platform::GameObject& Camera(platform::Engine& engine);
  /// "Image16:9" and "Image18:9" filling `canvas`, both active until the camera picks one.
  static void Backgrounds(platform::GameObject& canvas, platform::Color wide, platform::Color tall);
  /// "Music": the looping menu tune, kept across the title and the workshop.
  static platform::GameObject& Music(platform::Engine& engine);
};
