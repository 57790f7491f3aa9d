#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/RectTransform.h"

namespace platform {

/// An on-screen stick fixed in place: a press on it takes that finger, whose offset from the stick's
/// centre, divided by the stick's radius, gives the two values (inside the unit circle); release returns
/// both to 0. Values read 0 while the stick's object is inactive. Presses reach it through a raycast-target
/// Graphic on its object or on a purely visual child (the background or handle image).
class Joystick : public Component, public DragHandler {
 public:
  /// How far the handle image travels, as a fraction of the radius (display only).
  float handleRange = 1.0f;
  /// Deflections at or below this length read as 0.
  float deadZone = 0.0f;
  /// The area whose centre and half-size are the stick's centre and radius; empty = this object's own.
  Ref<RectTransform> background;
  /// Moved to show the deflection; optional.
  Ref<RectTransform> handle;

  [[nodiscard]] float Horizontal() const;
  [[nodiscard]] float Vertical() const;
  [[nodiscard]] Vector2 Direction() const { return {Horizontal(), Vertical()}; }
  /// The finger the stick follows, or -1.
  [[nodiscard]] int pointerId() const noexcept { return pointerId_; }

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;

 private:
  void follow(Vector2 screenPosition);
  void reset();

  Vector2 input_{0.0f, 0.0f};
  int pointerId_ = -1;
};

}  // namespace platform
