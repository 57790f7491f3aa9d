#pragma once

namespace platform {
class Engine;
}

/// Which keys belong to the menus. A menu is up wherever no on-screen joystick is (the title, the
/// workshop, the pause and game-over menus and their questions); there space and Return press the
/// highlighted button (a pad's A comes in as space), so the game never also sees them held: a paused
/// cannon fires no shot. A key held when a menu comes up stays the menu's until it is let go.
class MenuKeys {
 public:
  /// True while a menu is up rather than a run's controls.
  [[nodiscard]] static bool MenuUp(const platform::Engine& engine);
  /// Makes the engine's input keep the menus' keys from the game while a menu is up.
  static void Install(platform::Engine& engine);
};
