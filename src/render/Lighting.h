#pragma once

#include <glm/vec3.hpp>

namespace render {

/// The frame's single directional light and its distance fog.
struct Lighting {
  /// The way the light travels, in world space (it need not be normalised).
  glm::vec3 direction{0.35f, -1.0f, 0.45f};
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  /// Sky light on faces turned up, mixed towards groundAmbient on faces turned down.
  glm::vec3 ambient{0.38f, 0.40f, 0.48f};
  glm::vec3 groundAmbient{0.26f, 0.25f, 0.22f};
  /// A faint light on edges seen at a grazing angle, so shapes stand apart from the road.
  glm::vec3 rimColor{0.16f, 0.17f, 0.20f};
  bool fog = true;
  glm::vec3 fogColor{0.62f, 0.78f, 0.92f};
  /// Distances from the camera where fog starts and where it hides everything.
  float fogStart = 40.0f;
  float fogEnd = 140.0f;

  friend bool operator==(const Lighting&, const Lighting&) = default;
};

}  // namespace render
