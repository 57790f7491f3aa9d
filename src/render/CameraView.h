#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {

enum class Projection : std::uint8_t { Perspective, Orthographic };

/// What a camera clears before it draws: everything, only depth (draw over the previous camera) or nothing.
enum class ClearMode : std::uint8_t { ColorAndDepth, DepthOnly, Nothing };

/// Part of the window a camera draws into, in 0..1 of the window size with the origin at the bottom-left
/// (the engine's camera rect convention).
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;

  friend bool operator==(const ViewportRect&, const ViewportRect&) = default;
};

/// One camera of a frame. Its world placement is position + rotation; it looks along its own +z with +y up.
struct CameraView {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Projection projection = Projection::Perspective;
  /// Vertical field of view in degrees (perspective).
  float fovY = 60.0f;
  /// Half the visible height in world units (orthographic).
  float orthoSize = 5.0f;
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  ViewportRect viewport;
  ClearMode clear = ClearMode::ColorAndDepth;
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// With alpha above 0 (and a perspective camera that clears its colour), the background is a sky:
  /// this colour at eye level and below, shading smoothly into clearColor overhead.
  glm::vec4 horizonColor{0.0f};
  /// Objects are drawn when (layers & cullingMask) != 0.
  std::uint32_t cullingMask = ~0u;

  /// World to GL view space: the inverse of the camera's world matrix, then z negated so the
  /// left-handed world is not mirrored and the camera looks down GL's -z.
  [[nodiscard]] glm::mat4 viewMatrix() const;
  /// GL clip-space projection for a viewport of the given width / height.
  [[nodiscard]] glm::mat4 projectionMatrix(float aspect) const;
  /// Whether the background is drawn as a sky rather than left in the clear colour.
  [[nodiscard]] bool hasSky() const noexcept {
    return horizonColor.a > 0.0f && projection == Projection::Perspective &&
           clear == ClearMode::ColorAndDepth;
  }

  friend bool operator==(const CameraView&, const CameraView&) = default;
};

}  // namespace render
