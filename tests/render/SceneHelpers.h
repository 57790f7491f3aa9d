#pragma once

#include <glm/gtc/matrix_transform.hpp>

#include "render/Frame.h"

namespace render_test {

/// A frame with one perspective camera at the origin looking down +z and lighting that shows every
/// object in exactly its own colour (full ambient, no light, no fog).
inline render::Frame flatFrame(glm::vec3 background = {0.0f, 0.0f, 0.0f}) {
  render::Frame frame;
  render::CameraView camera;
  camera.clearColor = glm::vec4(background, 1.0f);
  camera.fovY = 60.0f;
  frame.cameras.push_back(camera);
  frame.lighting.ambient = {1.0f, 1.0f, 1.0f};
  frame.lighting.groundAmbient = {1.0f, 1.0f, 1.0f};
  frame.lighting.rimColor = {0.0f, 0.0f, 0.0f};
  frame.lighting.color = {0.0f, 0.0f, 0.0f};
  frame.lighting.fog = false;
  return frame;
}

inline render::MeshInstance shapeAt(render::Shape shape, glm::vec3 position, glm::vec3 scale, glm::vec3 color,
                                    float alpha = 1.0f) {
  render::MeshInstance m;
  m.shape = shape;
  m.world = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
  m.color = glm::vec4(color, alpha);
  return m;
}

inline render::MeshInstance boxAt(glm::vec3 position, glm::vec3 scale, glm::vec3 color, float alpha = 1.0f) {
  return shapeAt(render::Shape::Box, position, scale, color, alpha);
}

}  // namespace render_test
