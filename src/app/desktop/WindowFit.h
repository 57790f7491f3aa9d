#pragma once

namespace desktop {

/// A window's place on a display: position of its top-left corner and its size, in screen coordinates.
struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// Where the game's window opens when the player did not choose a size: upright like a phone, as tall
/// as the display's usable area allows with room left for the title bar, and centred in that area, so
/// no part of it (title bar included) starts off screen.
class WindowFit {
 public:
  /// Smaller than this the menus' captions get too small to read; the window cannot be made smaller.
  static constexpr int kMinimumWidth = 270;
  static constexpr int kMinimumHeight = 480;
  /// Share of the usable height the window takes: the rest is for its title bar and a margin.
  static constexpr double kHeightShare = 0.9;

  /// The default window in a usable area at (x, y) of `width` x `height` (screen coordinates).
  [[nodiscard]] static WindowPlace DefaultPlace(int x, int y, int width, int height);
};

}  // namespace desktop
