/*
 * Builds the view and projection matrices of one camera from its placement and lens fields,
 * keeping no state between calls.
 */
#include "render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

namespace render {

glm::mat4 CameraView::viewMatrix() const {
  // The conjugate undoes a rotation only for a unit quaternion, hence the normalise.
  const glm::mat4 toCamera =
      glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) * glm::translate(glm::mat4(1.0f), -position);
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * toCamera;
}

glm::mat4 CameraView::projectionMatrix(float aspect) const {
  // A zero, negative or NaN aspect falls back to square.
  const float safeAspect = aspect > 0.0f ? aspect : 1.0f;
  // Explicitly right-handed with -1..1 depth: GL's convention, whatever GLM_FORCE_* a caller sets.
  if (projection == Projection::Orthographic) {
    const float halfHeight = orthoSize;
    const float halfWidth = orthoSize * safeAspect;
    return glm::orthoRH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
  }
  return glm::perspectiveRH_NO(glm::radians(fovY), safeAspect, nearPlane, farPlane);
}

}  // namespace render
