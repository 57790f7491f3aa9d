#pragma once

#include "platform/core/Component.h"

namespace platform {

/// A screen-space overlay: the root of a UI tree. A root canvas covers the whole screen; its scale
/// factor comes from a CanvasScaler on the same object (1 without one). Root canvases draw in order of
/// `sortingOrder`, then of creation; nested canvases draw with their parent's tree. The immediate-mode
/// labels (GUI::Label) draw over every root canvas below kOverGuiOrder and under those at or above it,
/// so a modal layer can cover them.
class Canvas : public Component {
 public:
  static constexpr int kOverGuiOrder = 100;

  int sortingOrder = 0;

  /// Canvas units to screen pixels.
  [[nodiscard]] float scaleFactor() const;
  /// True when no canvas sits above this one.
  [[nodiscard]] bool isRootCanvas() const;

 protected:
  void onAttached() override;
  void onDetached() override;
};

}  // namespace platform
