/*
 * Keeps a canvas registered with UiSystem from attachment to detachment, and works out its scale
 * and its place in the hierarchy afresh on each call.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiSystem.h"

namespace platform {

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>().get();
  return scaler ? scaler->scaleFactor() : 1.0f;
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent, because starting here would find this canvas itself.
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::onAttached() {
  gameObject().engine().module<UiSystem>().addCanvas(*this);
}

void Canvas::onDetached() {
  gameObject().engine().module<UiSystem>().removeCanvas(*this);
}

}  // namespace platform
