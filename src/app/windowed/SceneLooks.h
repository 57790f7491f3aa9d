#pragma once

#include "scenes/HitFlashes.h"

namespace platform {
class Engine;
}
namespace render {
class SceneFrameBuilder;
}

/// Gives a frame builder the scenes' looks: the models drawn for the game's objects, the shadows'
/// ground, the fade between scenes and the hit flashes. Call beforeBuild() once per frame.
class SceneLooks {
 public:
  static constexpr float kFadeSeconds = 0.25f;

  explicit SceneLooks(render::SceneFrameBuilder& builder);
  void beforeBuild(platform::Engine& engine) { flashes_.Update(engine); }

 private:
  HitFlashes flashes_;
};
