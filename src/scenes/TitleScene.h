#pragma once

namespace platform {
class Engine;
}

/// "PantallaIni", where the game opens: "Jugar", "Taller" and "Salir" over the background that suits the
/// screen, with the menu music.
class TitleScene {
 public:
  static constexpr const char* kName = "PantallaIni";
  static void Build(platform::Engine& engine);
};
