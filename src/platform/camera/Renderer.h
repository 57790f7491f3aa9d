#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Affine.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace platform {

class VisibilitySystem;

/// The unit shapes a renderer can draw, each centred on its origin: a 1×1×1 box, a sphere of diameter 1,
/// a cylinder and a cone of diameter 1 and height 1 along y (the cone's tip at +y), a 1×1 plane in x–z.
enum class PrimitiveShape { Box, Sphere, Cylinder, Cone, Plane };

/// Particle bursts the front end draws instead of a shape.
enum class EffectKind { None, Muzzle, ScrewSplash, Boom };

/// Makes its object visible to cameras and tells the front end what to draw. Cameras test its bounds;
/// the VisibilitySystem sends the object OnBecameVisible/OnBecameInvisible.
///
/// What decides the bounds (shape, burst, placement of the shape) is set through setters, so that the
/// visibility step hears of every change instead of comparing fields.
class Renderer : public Component {
 private:
  // First, beside the enabled flag, which the visibility step reads for every renderer in every frame;
  // then what it reads when it works out a box.
  std::uint64_t shapeVersion_ = 0;  // moves on whenever a field the bounds depend on changes
  std::uint32_t slot_ = ~0u;        // the VisibilitySystem's record of this renderer
  bool visible_ = false;
  // How the unit shape sits in its object, worked out once per change of the fields below.
  struct Placement {
    enum Kind : std::uint8_t { Box, Ellipsoid, Plane } kind = Box;
    bool moved = false;  // false: the shape sits exactly on its object, mesh is unused
    Affine mesh{};
  };
  mutable std::uint64_t placementVersion_ = ~0ull;
  mutable Placement placement_{};

 public:
  Color color = Color::white();
  /// Game time (Time::time) the burst started; set when the renderer awakes and by PlayEffect.
  float effectStartTime = 0.0f;

  [[nodiscard]] PrimitiveShape shape() const noexcept { return shape_; }
  void setShape(PrimitiveShape shape) noexcept;
  /// A particle burst drawn in place of the shape, centred on meshOffset.
  [[nodiscard]] EffectKind effect() const noexcept { return effect_; }
  void setEffect(EffectKind effect) noexcept;
  /// How far the burst's particles reach from its centre, in the object's local units.
  [[nodiscard]] float effectRadius() const noexcept { return effectRadius_; }
  void setEffectRadius(float radius) noexcept;
  /// Placement of the shape relative to its object, so the shape need not match the transform.
  [[nodiscard]] const Vector3& meshOffset() const noexcept { return meshOffset_; }
  void setMeshOffset(const Vector3& offset) noexcept;
  [[nodiscard]] const Vector3& meshScale() const noexcept { return meshScale_; }
  void setMeshScale(const Vector3& scale) noexcept;
  [[nodiscard]] const Quaternion& meshRotation() const noexcept { return meshRotation_; }
  void setMeshRotation(const Quaternion& rotation) noexcept;

  /// Starts a burst of this kind now.
  void PlayEffect(EffectKind kind);

  /// Shape (or burst) to object space.
  [[nodiscard]] Matrix4 meshMatrix() const;
  /// Shape (or burst) to world space: the object's transform times meshMatrix().
  [[nodiscard]] Matrix4 localToWorldMatrix() const;
  /// The box around the shape (or the burst's reach) in the object's local space.
  [[nodiscard]] Bounds localBounds() const;
  /// The box around the shape (or burst) in world space.
  [[nodiscard]] Bounds bounds() const;

  /// Seen by at least one enabled camera at the last visibility step.
  [[nodiscard]] bool isVisible() const noexcept { return visible_; }

  void Awake() override;

 protected:
  void onAttached() override;
  void onDetached() override;

 private:
  friend class VisibilitySystem;
  [[nodiscard]] const Placement& placement() const {
    if (placementVersion_ != shapeVersion_) placeShape();
    return placement_;
  }
  void placeShape() const;
  /// A field the bounds depend on changed: the visibility step is told.
  void reshaped() noexcept;
  /// The box around the shape when its object's local-to-world is toWorld.
  [[nodiscard]] Bounds boundsUnder(const Affine& toWorld) const;

  PrimitiveShape shape_ = PrimitiveShape::Box;
  EffectKind effect_ = EffectKind::None;
  float effectRadius_ = 1.0f;
  Vector3 meshOffset_{0.0f};
  Vector3 meshScale_{1.0f};
  Quaternion meshRotation_{kIdentity};
  VisibilitySystem* system_ = nullptr;  // while registered
};

}  // namespace platform
