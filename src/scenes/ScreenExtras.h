#pragma once

#include <string>

namespace platform {
class Engine;
}

/// What a windowed front end adds to the scenes for its player, beyond what the game's rules build: the
/// title's settings panel, the pause menu's sound and full-screen switches, the run's level under the
/// points and its banners, the workshop's row cards and the screw beside each price. The headless game never
/// attaches it, so its runs, object counts and logs stay exactly as they are. Everything here only reads the
/// game.
class ScreenExtras {
 public:
  /// From the next scene load on, every scene gets its extras as it becomes active.
  static void Attach(platform::Engine& engine);
  /// Adds the extras of `scene` (by name) to the active scene now.
  static void Build(platform::Engine& engine, const std::string& scene);

 private:
  static void Title(platform::Engine& engine);
  static void Run(platform::Engine& engine);
  static void Workshop(platform::Engine& engine);
};
