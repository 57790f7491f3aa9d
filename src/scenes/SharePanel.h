#pragma once

#include "scenes/ObjectNames.h"

namespace platform {
class GameObject;
}

/// The question whether to share scores and under what name ("PanelCompartir"), over everything on
/// `canvas`: the question, a line on what is sent, the name field ("CampoNombre", its caption the name
/// as typed), a line for what is wrong with the name ("AvisoNombre"), and the answers "CompartirSi" and
/// "CompartirNo".
class SharePanel {
 public:
  static constexpr const char* kName = object_names::kSharePanel;
  static platform::GameObject& Build(platform::GameObject& canvas);
};
