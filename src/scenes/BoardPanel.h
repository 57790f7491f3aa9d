#pragma once

#include "scenes/ObjectNames.h"

namespace platform {
class GameObject;
}

/// The TABLA screen ("PanelTabla") over the title: the day's and the all-time board as two tabs
/// ("TablaHoy", "TablaSiempre"), `kRows` rows ("FilaTabla<i>", a label and a hidden "VerTabla<i>" for a
/// run that can be watched), the player's own place ("TuPuesto"), a line for what is going on
/// ("MensajeTabla") and "CerrarTabla". The front end fills it in.
class BoardPanel {
 public:
  static constexpr const char* kName = object_names::kBoardPanel;
  static constexpr int kRows = 10;
  static platform::GameObject& Build(platform::GameObject& canvas);
  /// The title's way in: "Tabla", at the top left.
  static platform::GameObject& AddTitleButton(platform::GameObject& menu);
};
