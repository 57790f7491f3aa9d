#pragma once

#include "platform/camera/Frustum.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/math/Rect.h"

namespace platform {

/// What a camera clears before drawing.
enum class CameraClearFlags { SolidColor, Depth };

/// A view of the world. It looks along its object's +z with +y up (the world is left-handed: +x right,
/// +y up, +z forward). Registers with the VisibilitySystem while attached.
class Camera : public Component {
 public:
  bool orthographic = false;
  /// Vertical field of view in degrees (perspective).
  float fieldOfView = 60.0f;
  /// Half the view height in world units (orthographic).
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Viewport in normalised screen coordinates (0..1, origin bottom-left).
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
  Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  /// Cameras draw in increasing depth; a higher one draws over a lower one.
  float depth = 0.0f;

  /// The first enabled camera on an active object tagged "MainCamera", in creation order; empty if none.
  [[nodiscard]] static Ref<Camera> main();

  /// Width over height of the camera's viewport on the screen (1 if the viewport is empty).
  [[nodiscard]] float aspect() const;
  /// The viewport in screen pixels, clamped to the screen.
  [[nodiscard]] Rect pixelRect() const;
  /// True if the settings describe a view volume (positive viewport, 0 < near < far, sane field of view).
  [[nodiscard]] bool hasValidView() const;

  /// World to view space in GL's convention: right-handed, the camera looking down −z. The object's
  /// scale is ignored.
  [[nodiscard]] Matrix4 worldToCameraMatrix() const;
  [[nodiscard]] Matrix4 cameraToWorldMatrix() const;
  /// GL-style projection (clip z in −w..w) for the current aspect.
  [[nodiscard]] Matrix4 projectionMatrix() const;
  [[nodiscard]] Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
  /// The view volume in world space; empty when the view is invalid.
  [[nodiscard]] Frustum frustum() const;

  /// x, y in 0..1 over the viewport (origin bottom-left); z = distance in front of the camera.
  [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;
  /// x, y in screen pixels (origin bottom-left); z = distance in front of the camera.
  [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
  /// The world point at viewport x, y and z units in front of the camera.
  [[nodiscard]] Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  /// The world point at screen pixel x, y and z units in front of the camera.
  [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;

 protected:
  void onAttached() override;
  void onDetached() override;
};

}  // namespace platform
