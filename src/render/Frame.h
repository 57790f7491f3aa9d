#pragma once

#include <vector>

#include "render/CameraView.h"
#include "render/EffectBurst.h"
#include "render/Lighting.h"
#include "render/MeshInstance.h"
#include "render/UiList.h"

namespace render {

/// Everything one picture shows, as plain data. Cameras draw in order, each into its viewport; then the
/// UI draws over the whole window. With no camera the window is cleared to black before the UI.
struct Frame {
  std::vector<CameraView> cameras;
  std::vector<MeshInstance> meshes;
  std::vector<EffectBurst> effects;
  Lighting lighting;
  UiList ui;
  /// The screen size the UI is laid out in; zero: the size of the area it is drawn into. A picture laid
  /// out for another screen (a replay's) drawn into a smaller area is scaled down whole.
  int uiWidth = 0;
  int uiHeight = 0;

  /// Empties the lists but keeps their storage for the next frame.
  void clear() {
    cameras.clear();
    meshes.clear();
    effects.clear();
    ui.clear();
  }

  /// The same picture, so a front end need not draw it again.
  friend bool operator==(const Frame&, const Frame&) = default;
};

}  // namespace render
