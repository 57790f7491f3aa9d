#include "platform/camera/Renderer.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/VisibilitySystem.h"
#include "platform/core/Engine.h"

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

template <class T>
bool sameBits(const T& a, const T& b) noexcept {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Only a real change moves the version on, so setting the same value every frame costs no new bounds.
template <class T>
bool assign(T& field, const T& value, std::uint64_t& version) noexcept {
  if (sameBits(field, value)) return false;
  field = value;
  ++version;
  return true;
}

}  // namespace

void Renderer::setShape(PrimitiveShape shape) noexcept {
  if (assign(shape_, shape, shapeVersion_)) reshaped();
}
void Renderer::setEffect(EffectKind effect) noexcept {
  if (assign(effect_, effect, shapeVersion_)) reshaped();
}
void Renderer::setEffectRadius(float radius) noexcept {
  if (assign(effectRadius_, radius, shapeVersion_)) reshaped();
}
void Renderer::setMeshOffset(const Vector3& offset) noexcept {
  if (assign(meshOffset_, offset, shapeVersion_)) reshaped();
}
void Renderer::setMeshScale(const Vector3& scale) noexcept {
  if (assign(meshScale_, scale, shapeVersion_)) reshaped();
}
void Renderer::setMeshRotation(const Quaternion& rotation) noexcept {
  if (assign(meshRotation_, rotation, shapeVersion_)) reshaped();
}

void Renderer::reshaped() noexcept {
  if (system_) system_->reshaped(*this);
}

void Renderer::placeShape() const {
  Placement p;
  if (effect_ != EffectKind::None) {
    const float diameter = 2.0f * std::fabs(effectRadius_);
    p = {Placement::Ellipsoid, true, Affine::Trs(meshOffset_, kIdentity, Vector3(diameter))};
  } else {
    p.kind = shape_ == PrimitiveShape::Sphere  ? Placement::Ellipsoid
             : shape_ == PrimitiveShape::Plane ? Placement::Plane
                                               : Placement::Box;
    // Most renderers draw their shape exactly where their object is.
    p.moved = !(meshOffset_ == Vector3(0.0f) && meshScale_ == Vector3(1.0f) && meshRotation_ == kIdentity);
    if (p.moved)
      p.mesh = Affine::Trs(meshOffset_, glm::normalize(SanitizeRotation(meshRotation_)), meshScale_);
  }
  placement_ = p;
  placementVersion_ = shapeVersion_;
}

Bounds Renderer::boundsUnder(const Affine& toWorld) const {
  const Placement& p = placement();
  const Affine m = p.moved ? toWorld * p.mesh : toWorld;
  switch (p.kind) {
    case Placement::Ellipsoid:
      return ellipsoidUnder(m);
    case Placement::Plane:
      return boxUnder(m, {0.5f, 0.0f, 0.5f});
    default:
      return boxUnder(m, Vector3(0.5f));
  }
}

void Renderer::PlayEffect(EffectKind kind) {
  setEffect(kind);
  effectStartTime = static_cast<float>(gameObject().engine().time().time);
}

Matrix4 Renderer::meshMatrix() const {
  return glm::scale(glm::translate(Matrix4(1.0f), meshOffset_) *
                        glm::mat4_cast(glm::normalize(SanitizeRotation(meshRotation_))),
                    meshScale_);
}

Matrix4 Renderer::localToWorldMatrix() const {
  return transform().localToWorldMatrix() * meshMatrix();
}

Bounds Renderer::localBounds() const {
  return boundsUnder(Affine{});
}

Bounds Renderer::bounds() const {
  // The visibility step keeps its own copy of every box; this one is for callers outside it.
  return boundsUnder(transform().worldAffine());
}

void Renderer::Awake() {
  if (effect_ != EffectKind::None) effectStartTime = static_cast<float>(gameObject().engine().time().time);
}

void Renderer::onAttached() {
  gameObject().engine().module<VisibilitySystem>().add(*this);
}

void Renderer::onDetached() {
  if (auto* system = gameObject().engine().findModule<VisibilitySystem>()) system->remove(*this);
}

}  // namespace platform
