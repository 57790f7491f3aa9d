#pragma once

namespace platform {
class Engine;
}

/// "Taller", the workshop: four upgrades bought with the coins collected in runs, the erase button, the
/// balance, a banner ad, the way back to the title, and the menu music.
class WorkshopScene {
 public:
  static constexpr const char* kName = "Taller";
  static void Build(platform::Engine& engine);
};
