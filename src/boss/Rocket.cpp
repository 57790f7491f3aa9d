/*
 * Steers the rocket in physics steps and counts bullet hits. Start records the launch rotation,
 * and each FixedUpdate compares the present yaw with it to choose homing or boost. Hits only raise
 * a counter; the next step acts on it.
 */
#include "boss/Rocket.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

using platform::Time;
using platform::Vector3;

namespace {
// Yaw deviation from the launch heading, in degrees, at which steering gives way to the boost.
constexpr float kBoostDeviation = 55.0f;
}  // namespace

void Rocket::Start() {
  originAngle = transform().rotation();
}

void Rocket::FixedUpdate() {
  // Both sides in [0, 360) and not wrapped, so 350 at launch and 10 now reads as 340.
  const float d = (platform::ToEuler(originAngle) - platform::ToEuler(transform().rotation())).y;
  rocketRb = GetComponent<platform::Rigidbody>();
  const Vector3 forward = transform().forward();
  const float dt = Time::deltaTime();
  // Stays zero when the cannon is not found, so the homing branch then sets no spin.
  Vector3 u(0.0f);
  try {
    canonRb = platform::GameObject::Find("CanonPro")->GetComponent<platform::Rigidbody>();
    u = platform::Normalize(canonRb->position() - transform().position());
  } catch (const std::exception& e) {
    platform::Debug::Log(std::string("El canon no esta ") + e.what());
    rocketRb->velocity = forward * dt * speed * acceleration;
    acceleration += 0.2f;
  }
  if (std::fabs(d) < kBoostDeviation) {
    // The cross product is the axis that turns forward towards the cannon. Its length is the sine
    // of the angle between them, so the spin fades as the rocket lines up.
    rocketRb->angularVelocity = platform::Cross(forward, u) * speed / 15.0f;
    rocketRb->velocity = forward * dt * speed * 4.0f;
  } else {
    rocketRb->angularVelocity = Vector3(0.0f);
    rocketRb->velocity = forward * dt * speed * acceleration;
    acceleration += 0.2f;
  }
  // Uses >= because several bullets can hit between two steps.
  if (shooted >= 2) platform::Destroy(gameObject());
}

void Rocket::OnTriggerEnter(platform::Collider& other) {
  if (other.CompareTag("BulletGood")) ++shooted;
}

void Rocket::OnBecameInvisible() {
  platform::Destroy(gameObject());
}
