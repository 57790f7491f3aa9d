#pragma once

namespace platform {

struct PointerEvent;

/// Mixed into a component that follows a finger after pressing it: UiSystem sends the moves of a press
/// to every component on the pressed object that implements this.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEvent& event) = 0;
};

}  // namespace platform
