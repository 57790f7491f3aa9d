#pragma once

#include "platform/core/Engine.h"
#include "scenes/GameTemplates.h"

/// The scrolling part of "Scene1": the limits body "Limites" with the cameras, the spawn anchor, the
/// walls and every special volume, and the first two ground tiles.
class GameTrack {
 public:
  struct Built {
    platform::Ref<platform::GameObject> limits;
    platform::Ref<platform::Transform> spawnAnchor;
    platform::Ref<platform::GameObject> mainCamera;
    platform::Ref<platform::GameObject> topCamera;
  };

  static Built Build(platform::Engine& engine, const GameTemplates& templates);
};
