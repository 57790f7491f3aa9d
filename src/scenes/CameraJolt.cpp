/*
 * Exaggerates the camera shake for drawing by changing only the position and rotation passed in,
 * never the camera's own transform. Cameras without the CameraShake controller, or at rest, pass
 * through unchanged.
 */
#include "scenes/CameraJolt.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "scenes/CameraShake.h"

using namespace platform;

void CameraJolt::Apply(const GameObject& camera, Vector3& position, Quaternion& rotation) {
  const auto animator = camera.GetComponent<Animator>();
  if (!animator || !animator->controller || animator->controller->name() != CameraShake::kName) return;
  const AnimatorController& controller = *animator->controller;
  const int rest = controller.defaultState();
  if (rest < 0 || static_cast<size_t>(rest) >= controller.states().size()) return;
  const Vector3Track& held = controller.states()[static_cast<size_t>(rest)].position;
  if (held.empty()) return;
  const Transform& t = camera.transform();
  // The first key of the default state is the rest position, so this is the shake alone.
  const Vector3 local = t.localPosition() - held.keys().front().value;
  if (glm::dot(local, local) < 1e-8f) return;
  const Quaternion parent = t.parent() != nullptr ? t.parent()->rotation() : kIdentity;
  // One share of the offset is expected in position already, hence kGain - 1. The parent's
  // rotation turns it into world axes.
  position += parent * (local * (kGain - 1.0f));
  // Rolled about the way it looks, towards the side it was thrown.
  rotation = rotation * glm::angleAxis(glm::radians(-kRollPerUnit * local.x), Vector3(0.0f, 0.0f, 1.0f));
}
