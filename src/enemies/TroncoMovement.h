#pragma once

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"

/// A log: lies still until a camera first sees it, then rolls down the track by a fixed step per frame.
class TroncoMovement : public platform::Component {
 public:
  void Awake() override;
  void Update() override;
  void OnBecameVisible() override;

 private:
  platform::Ref<platform::Animator> anim;
  bool visible = false;
  platform::Ref<platform::Rigidbody> rb;
  platform::Vector3 move{0.0f, 0.0f, -0.04f};
};
