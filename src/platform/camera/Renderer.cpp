#include "platform/camera/Renderer.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/VisibilitySystem.h"
#include "platform/core/Engine.h"
#include "platform/math/Affine.h"

namespace platform {

namespace {

/// The box around a unit shape (half-size `half` about the origin) under m.
Bounds boxUnder(const Affine& m, const Vector3& half) {
  const glm::mat3 a(glm::abs(m.linear[0]), glm::abs(m.linear[1]), glm::abs(m.linear[2]));
  return {m.translation, a * half};
}

/// The exact box around the image of a sphere of diameter 1 under m: an ellipsoid whose half-size on
/// each world axis is half the length of that row of m's linear part.
Bounds ellipsoidUnder(const Affine& m) {
  const glm::mat3& l = m.linear;
  const auto half = [&l](int r) {
    return 0.5f * std::sqrt(l[0][r] * l[0][r] + l[1][r] * l[1][r] + l[2][r] * l[2][r]);
  };
  return {m.translation, Vector3(half(0), half(1), half(2))};
}

Bounds boundsUnder(const Renderer& r, const Affine& toSpace) {
  if (r.effect != EffectKind::None) {
    const float diameter = 2.0f * std::fabs(r.effectRadius);
    return ellipsoidUnder(toSpace * Affine::Trs(r.meshOffset, kIdentity, Vector3(diameter)));
  }
  // Most renderers draw their shape exactly where their object is.
  const bool plain =
      r.meshOffset == Vector3(0.0f) && r.meshScale == Vector3(1.0f) && r.meshRotation == kIdentity;
  const Affine m = plain
                       ? toSpace
                       : toSpace * Affine::Trs(r.meshOffset, glm::normalize(SanitizeRotation(r.meshRotation)),
                                               r.meshScale);
  switch (r.shape) {
    case PrimitiveShape::Sphere:
      return ellipsoidUnder(m);
    case PrimitiveShape::Plane:
      return boxUnder(m, {0.5f, 0.0f, 0.5f});
    default:
      return boxUnder(m, Vector3(0.5f));
  }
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
  return boundsUnder(*this, Affine{});
}

namespace {
template <class T>
bool sameBits(const T& a, const T& b) noexcept {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

bool Renderer::shapeUnchanged() const noexcept {
  const Shape& s = boundsShape_;
  return s.shape == shape && s.effect == effect && sameBits(s.effectRadius, effectRadius) &&
         sameBits(s.meshOffset, meshOffset) && sameBits(s.meshScale, meshScale) &&
         sameBits(s.meshRotation, meshRotation);
}

void Renderer::refreshBounds() const {
  // Worked out again only when the object (or a parent) moved or the shape's fields changed.
  // Through the object, whose transform() is inline: this runs for every renderer in every frame.
  const std::uint64_t version = gameObject().transform().worldVersion();
  if (boundsValid_ && version == boundsVersion_ && shapeUnchanged()) return;
  bounds_ = boundsUnder(*this, gameObject().transform().worldAffine());
  boundsVersion_ = version;
  boundsShape_ = Shape{shape, effect, effectRadius, meshOffset, meshScale, meshRotation};
  boundsValid_ = true;
  ++boundsSerial_;
}

Bounds Renderer::bounds() const {
  refreshBounds();
  return bounds_;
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
