#pragma once

namespace platform {
class GameObject;
}

/// Builds the title's settings: the "Ajustes" button and the panel it opens ("PanelAjustes", a
/// ConfirmDialog carrying the SettingsMenu), with a row each for the language, sound on or off, the
/// volume, the frame-rate overlay and (where the front end has it) full screen.
class SettingsPanel {
 public:
  static void Build(platform::GameObject& canvas);
};
