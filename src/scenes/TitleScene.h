#pragma once

#include "scenes/ObjectNames.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

/// "PantallaIni", where the game opens: "Jugar", "Taller" and "Salir" over the background that suits the
/// screen, with the menu music.
class TitleScene {
 public:
  static constexpr const char* kName = object_names::kTitleScene;
  static void Build(platform::Engine& engine);
  /// CARRERA DEL DÍA, the line of the day's bests ("MejorDelDia") and the hidden VER ÚLTIMA and VER
  /// MEJOR, under the title's "FirstMenu": added by a front end that keeps replays, so the scene itself
  /// stays as every headless game builds it.
  static void AddFrontEndButtons(platform::GameObject& menu);
};
