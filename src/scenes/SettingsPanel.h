#pragma once

#include <string>

namespace platform {
class GameObject;
}

/// Builds the title's settings: the "Ajustes" button and the panel it opens ("PanelAjustes", a
/// ConfirmDialog carrying the SettingsMenu), with a row each for the language, sound on or off, the
/// volume, the frame-rate overlay, sharing scores on the online board and (where the front end has it)
/// full screen.
class SettingsPanel {
 public:
  static void Build(platform::GameObject& canvas);
  /// The pause menu's quick settings: sound on or off and (where the front end has it) full screen,
  /// under the menu's buttons and beneath its question, so a run need not end to change them.
  static void PauseRows(platform::GameObject& pausePanel);
  /// Whether `name` is one of the full-screen buttons (the title's panel's, the pause menu's).
  [[nodiscard]] static bool IsFullScreenButton(const std::string& name);
};
