#pragma once

#include "scenes/HitFlashes.h"

namespace platform {
class Engine;
}
namespace render {
class SceneFrameBuilder;
}

/// Gives a frame builder the scenes' looks: the models drawn for the game's objects, the shadows'
/// ground, the fade between scenes, the hit flashes and the drawn camera shake. Call afterFrame() after
/// every game frame, drawn or not, so a hit between two pictures still flashes in the next.
class SceneLooks {
 public:
  static constexpr float kFadeSeconds = 0.25f;

  explicit SceneLooks(render::SceneFrameBuilder& builder);
  void afterFrame(platform::Engine& engine) { flashes_.Update(engine); }

 private:
  HitFlashes flashes_;
};
