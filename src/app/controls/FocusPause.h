#pragma once

namespace platform {
class Engine;
}
class GameControls;

/// Pauses a run when the window loses focus or is minimised, exactly as releasing the "Pausa" button
/// does: the pause menu shows and game time stops. It never resumes by itself, and does nothing where
/// there is no run to pause: on the title, in the workshop, on the game-over menu, or when the pause
/// menu already shows.
class FocusPause {
 public:
  explicit FocusPause(platform::Engine& engine) : engine_(engine) {}

  /// Call when the window loses focus or is minimised; true if it paused the run.
  bool onFocusLost();

  /// The Escape key (or a pad's Start) in a run: answers no to the restart question, goes on from the
  /// pause menu, pauses otherwise; after game over and outside a run it does nothing.
  void onEscape(GameControls& controls);

 private:
  platform::Engine& engine_;
};
