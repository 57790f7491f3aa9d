/*
 * Turns one finger's press, moves and release into a stored deflection that the getters read. The
 * press claims the finger, later events from other fingers are ignored, and the release clears
 * both the claim and the deflection.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/PointerEvent.h"

namespace platform {

float Joystick::Horizontal() const {
  return gameObject().activeInHierarchy() ? input_.x : 0.0f;
}

float Joystick::Vertical() const {
  return gameObject().activeInHierarchy() ? input_.y : 0.0f;
}

void Joystick::OnPointerDown(PointerEvent& event) {
  if (pointerId_ >= 0 && pointerId_ != event.pointerId) return;  // one finger steers at a time
  pointerId_ = event.pointerId;
  follow(event.position);
}

void Joystick::OnDrag(PointerEvent& event) {
  if (event.pointerId == pointerId_) follow(event.position);
}

void Joystick::OnPointerUp(PointerEvent& event) {
  if (event.pointerId == pointerId_) reset();
}

void Joystick::follow(Vector2 screenPosition) {
  const RectTransform& area = background ? *background : *GetComponent<RectTransform>();
  const Rect r = area.screenRect();
  const Vector2 radius{r.width * 0.5f, r.height * 0.5f};
  // Written as a negated test so that a NaN size also ends here, before the division below.
  if (!(radius.x > 0.0f && radius.y > 0.0f)) {
    input_ = {0.0f, 0.0f};
    return;
  }
  // Dividing by each half-size separately maps an oval area onto the unit circle as well.
  Vector2 v = (screenPosition - r.center()) / radius;
  const float length = glm::length(v);
  // Past the dead zone the value is not rescaled: with a zone of 0.2, a length of 0.3 reads 0.3.
  if (!(length > deadZone)) {
    v = {0.0f, 0.0f};
  } else if (length > 1.0f) {
    v /= length;
  }
  input_ = v;
  if (handle) {
    const float scale = area.canvasScale();
    // The radius is in pixels but the handle is placed in canvas units: radius 100 at scale 2 and
    // input 0.5 moves it 25 units.
    handle->anchoredPosition = input_ * (radius / scale) * handleRange;
  }
}

void Joystick::reset() {
  pointerId_ = -1;
  input_ = {0.0f, 0.0f};
  if (handle) handle->anchoredPosition = {0.0f, 0.0f};
}

}  // namespace platform
