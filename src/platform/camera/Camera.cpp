/*
 * Turns a camera's settings and its object's transform into view and projection matrices, a
 * culling frustum and point conversions between world, viewport and screen. Everything is computed
 * afresh on each call, so changed fields or screen sizes take effect at once. The pixel rectangle
 * gives the aspect ratio, which feeds the projection; the world-to-viewport path goes through both
 * matrices, while the way back undoes the projection by hand. Attaching and detaching keep the
 * visibility system's camera list current, and the main camera lookup scans that list.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/VisibilitySystem.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {
constexpr float kFovDegToRad = 0.017453292519943295f;

bool finite(float v) {
  return std::isfinite(v);
}
}  // namespace

Ref<Camera> Camera::main() {
  const auto* system = Engine::current().findModule<VisibilitySystem>();
  if (!system) return {};
  for (Camera* c : system->allCameras()) {
    if (c->enabled && c->CompareTag("MainCamera") && c->gameObject().activeInHierarchy())
      return Ref<Camera>(c);
  }
  return {};
}

Rect Camera::pixelRect() const {
  const EngineSettings& s = gameObject().engine().settings();
  const float w = static_cast<float>(std::max(0, s.screenWidth));
  const float h = static_cast<float>(std::max(0, s.screenHeight));
  // Edges are clamped one by one, so a viewport hanging off the screen is trimmed, not shifted:
  // edges -0.25 and 0.5 on an 800-pixel-wide screen give x 0 and width 400.
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
  const float y0 = std::clamp(rect.y, 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
  return Rect{x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const {
  const Rect px = pixelRect();
  if (!(px.width > 0.0f) || !(px.height > 0.0f)) return 1.0f;
  return px.width / px.height;
}

bool Camera::hasValidView() const {
  const Rect px = pixelRect();
  if (!(px.width > 0.0f) || !(px.height > 0.0f)) return false;
  if (!finite(nearClipPlane) || !finite(farClipPlane) || !(farClipPlane > nearClipPlane)) return false;
  // An orthographic near plane may be zero or negative; only perspective divides by depth and
  // needs it positive.
  if (orthographic) return finite(orthographicSize) && orthographicSize > 0.0f;
  return nearClipPlane > 0.0f && finite(fieldOfView) && fieldOfView > 0.0f && fieldOfView < 180.0f;
}

Matrix4 Camera::cameraToWorldMatrix() const {
  const Transform& t = transform();
  const Matrix4 placed = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // GL's view space looks down −z; ours looks along +z.
  return glm::scale(placed, Vector3(1.0f, 1.0f, -1.0f));
}

Matrix4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The conjugate inverts a unit quaternion, and the z flip is its own inverse, so this undoes
  // cameraToWorldMatrix() step by step in reverse order. Change both together.
  const Matrix4 unrotate = glm::mat4_cast(glm::conjugate(t.rotation()));
  return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * unrotate *
         glm::translate(Matrix4(1.0f), -t.position());
}

Matrix4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * a;
    return glm::orthoRH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveRH_NO(fieldOfView * kFovDegToRad, a, nearClipPlane, farClipPlane);
}

Frustum Camera::frustum() const {
  // Tested before any matrix is built, because equal planes or a zero size would divide by zero in
  // the projection.
  if (!hasValidView()) return Frustum();
  return Frustum::FromViewProjection(viewProjectionMatrix());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = projectionMatrix() * view;
  float w = clip.w;
  // A point in the camera's own plane has no perspective image; keep the result finite.
  if (std::fabs(w) < 1e-20f) w = w < 0.0f ? -1e-20f : 1e-20f;
  // View space looks down -z, so negating gives distance ahead. Behind a perspective camera z is
  // negative and x and y come out mirrored; check z first.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const Rect px = pixelRect();
  return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f, d = viewport.z;
  const float a = aspect();
  Vector3 view;
  if (orthographic) {
    view = {nx * orthographicSize * a, ny * orthographicSize, -d};
  } else {
    // Half the view height at distance d is d * tanHalf: at 60 degrees and d = 10, the top edge
    // lies about 5.77 units above the centre.
    const float tanHalf = std::tan(fieldOfView * kFovDegToRad * 0.5f);
    view = {nx * d * tanHalf * a, ny * d * tanHalf, -d};
  }
  return Vector3(cameraToWorldMatrix() * Vector4(view, 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Rect px = pixelRect();
  // An empty viewport falls back to its centre instead of dividing by zero.
  const float vx = px.width > 0.0f ? (screen.x - px.x) / px.width : 0.5f;
  const float vy = px.height > 0.0f ? (screen.y - px.y) / px.height : 0.5f;
  return ViewportToWorldPoint({vx, vy, screen.z});
}

void Camera::onAttached() {
  gameObject().engine().module<VisibilitySystem>().add(*this);
}

void Camera::onDetached() {
  if (auto* system = gameObject().engine().findModule<VisibilitySystem>()) system->remove(*this);
}

}  // namespace platform
