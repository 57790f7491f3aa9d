#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"

void RegisterGameScenes(platform::Engine& /*engine*/) {
  // The scenes join here as their builders land.
}
