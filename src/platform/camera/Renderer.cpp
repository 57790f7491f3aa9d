#include "platform/camera/Renderer.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/VisibilitySystem.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {

/// The box around a unit shape in its own space.
Bounds shapeBox(PrimitiveShape shape) {
  if (shape == PrimitiveShape::Plane) return {Vector3(0.0f), Vector3(0.5f, 0.0f, 0.5f)};
  return {Vector3(0.0f), Vector3(0.5f)};
}

/// The exact box around the image of a sphere of diameter 1 under m: an ellipsoid whose half-size on
/// each world axis is half the length of that row of m's linear part.
Bounds ellipsoidBox(const Matrix4& m) {
  const Vector3 c(m[3]);
  const auto half = [&m](int r) {
    return 0.5f * std::sqrt(m[0][r] * m[0][r] + m[1][r] * m[1][r] + m[2][r] * m[2][r]);
  };
  return {c, Vector3(half(0), half(1), half(2))};
}

Bounds boundsUnder(const Renderer& r, const Matrix4& toSpace) {
  if (r.effect != EffectKind::None) {
    const float diameter = 2.0f * std::fabs(r.effectRadius);
    return ellipsoidBox(glm::scale(glm::translate(toSpace, r.meshOffset), Vector3(diameter)));
  }
  const Matrix4 m = toSpace * r.meshMatrix();
  if (r.shape == PrimitiveShape::Sphere) return ellipsoidBox(m);
  return shapeBox(r.shape).Transformed(m);
}

}  // namespace

void Renderer::PlayEffect(EffectKind kind) {
  effect = kind;
  effectStartTime = static_cast<float>(gameObject().engine().time().time);
}

Matrix4 Renderer::meshMatrix() const {
  return glm::scale(glm::translate(Matrix4(1.0f), meshOffset) *
                        glm::mat4_cast(glm::normalize(SanitizeRotation(meshRotation))),
                    meshScale);
}

Matrix4 Renderer::localToWorldMatrix() const {
  return transform().localToWorldMatrix() * meshMatrix();
}

Bounds Renderer::localBounds() const {
  return boundsUnder(*this, Matrix4(1.0f));
}

Bounds Renderer::bounds() const {
  return boundsUnder(*this, transform().localToWorldMatrix());
}

void Renderer::Awake() {
  if (effect != EffectKind::None) effectStartTime = static_cast<float>(gameObject().engine().time().time);
}

void Renderer::onAttached() {
  gameObject().engine().module<VisibilitySystem>().add(*this);
}

void Renderer::onDetached() {
  if (auto* system = gameObject().engine().findModule<VisibilitySystem>()) system->remove(*this);
}

}  // namespace platform
