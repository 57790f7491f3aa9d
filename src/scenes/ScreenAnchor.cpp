#include "scenes/ScreenAnchor.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

void ScreenAnchor::LateUpdate() {
  const Ref<Camera> cam = Camera::main();
  const Ref<RectTransform> rect = GetComponent<RectTransform>();
  // Nothing to follow without a camera or a place on the screen.
  if (!cam || !rect) return;
  const Vector2 onScreen = rect->screenRect().center();
  transform().setPosition(cam->ScreenToWorldPoint(Vector3(onScreen, depth)));
  transform().setRotation(cam->transform().rotation());
}
