#include "scenes/FireButtonLook.h"

#include "cannon/CanonMovement.h"

void FireButtonLook::Start() {
  if (face) face_ = face->color;
  if (caption) caption_ = caption->color;
}

void FireButtonLook::LateUpdate() {
  // A cannon that is gone (the game over) leaves the button as it was.
  if (!cannon || !face) return;
  const bool empty = cannon->cAmmo <= 0.0f;
  if (empty == empty_) return;
  empty_ = empty;
  face->color = empty ? platform::Color{0.42f, 0.43f, 0.46f, face_.a} : face_;
  if (caption) caption->color = empty ? platform::Color{0.85f, 0.85f, 0.88f, caption_.a} : caption_;
}
