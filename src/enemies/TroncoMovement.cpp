#include "enemies/TroncoMovement.h"

#include "platform/time/Time.h"

using namespace platform;

void TroncoMovement::Awake() {
  anim = GetComponent<Animator>();
  rb = GetComponent<Rigidbody>();
}

void TroncoMovement::Update() {
  // A per-frame step, not scaled by the frame time; only the pause stops it.
  if (!visible || Time::timeScale() == 0.0f) return;
  Transform& t = rb->gameObject().transform();
  t.setPosition(t.position() + move);
}

void TroncoMovement::OnBecameVisible() {
  visible = true;
  if (name() == "Tronco") anim->SetBool("Visible", true);
}
