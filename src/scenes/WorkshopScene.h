#pragma once

#include "scenes/ObjectNames.h"

namespace platform {
class Engine;
}

/// "Taller", the workshop: four upgrades bought with the coins collected in runs, the erase button, the
/// balance, a banner ad, the way back to the title, and the menu music.
class WorkshopScene {
 public:
  static constexpr const char* kName = object_names::kWorkshopScene;
  static void Build(platform::Engine& engine);
};
