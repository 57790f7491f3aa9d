#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace platform {

/// The unit shapes a renderer can draw, each centred on its origin: a 1×1×1 box, a sphere of diameter 1,
/// a cylinder and a cone of diameter 1 and height 1 along y (the cone's tip at +y), a 1×1 plane in x–z.
enum class PrimitiveShape { Box, Sphere, Cylinder, Cone, Plane };

/// Particle bursts the front end draws instead of a shape.
enum class EffectKind { None, Muzzle, ScrewSplash, Boom };

/// Makes its object visible to cameras and tells the front end what to draw. Cameras test its bounds;
/// the VisibilitySystem sends the object OnBecameVisible/OnBecameInvisible.
class Renderer : public Component {
 public:
  PrimitiveShape shape = PrimitiveShape::Box;
  Color color = Color::white();
  /// Placement of the shape relative to its object, so the shape need not match the transform.
  Vector3 meshOffset{0.0f};
  Vector3 meshScale{1.0f};
  Quaternion meshRotation{kIdentity};

  /// A particle burst drawn in place of the shape, centred on meshOffset.
  EffectKind effect = EffectKind::None;
  /// Game time (Time::time) the burst started; set when the renderer awakes and by PlayEffect.
  float effectStartTime = 0.0f;
  /// How far the burst's particles reach from its centre, in the object's local units.
  float effectRadius = 1.0f;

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
  // What the bounds were worked out from; equal bits give equal bounds.
  struct Shape {
    PrimitiveShape shape;
    EffectKind effect;
    float effectRadius;
    Vector3 meshOffset;
    Vector3 meshScale;
    Quaternion meshRotation;
  };
  [[nodiscard]] bool shapeUnchanged() const noexcept;
  /// Brings the cached bounds up to date; boundsSerial_ counts the times they were worked out again.
  void refreshBounds() const;

  bool visible_ = false;
  mutable bool boundsValid_ = false;
  mutable std::uint64_t boundsVersion_ = 0;
  mutable Shape boundsShape_{};
  mutable Bounds bounds_{};
  mutable std::uint64_t boundsSerial_ = 0;
  // The visibility step's last test: which bounds it tested and the cameras' state it tested them against.
  std::uint64_t testedSerial_ = 0;
  std::uint64_t testedCameras_ = 0;
};

}  // namespace platform
