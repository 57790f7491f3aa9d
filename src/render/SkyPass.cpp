/*
 * Draws a two-colour gradient sky from one triangle, with no vertex data. The constructor links
 * the program and looks up the uniform locations once; draw() then inverts the camera's projection
 * and turn, the vertex shader uses that inverse to find a line of sight per corner, and the
 * fragment shader blends the colours by its height. draw() relies on the depth the opaque objects
 * have already written, since the depth test is what keeps the sky off them.
 */
#include "render/SkyPass.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "render/GlApi.h"

namespace render {
namespace {

// A triangle that covers the viewport, from the vertex index alone (no vertex buffer).
constexpr const char* kSkyVertexShader = R"(#version 300 es
uniform mat4 u_unproject;
out vec3 v_ray;
out float v_w;
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  // The far point under this corner, as seen from the eye; both parts are linear across the screen, so
  // the division per pixel below gives every pixel its exact line of sight.
  vec4 far = u_unproject * vec4(corner, 1.0, 1.0);
  v_ray = far.xyz;
  v_w = far.w;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// With a spread of 0.2, a ray.y of 0.1 gives t = 0.5, and cubing leaves 0.125, so one eighth
// horizon colour. Rays below the horizon clamp to t = 1 and get the plain horizon colour.
constexpr const char* kSkyFragmentShader = R"(#version 300 es
precision highp float;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform float u_spread;
in vec3 v_ray;
in float v_w;
out vec4 o_color;
void main() {
  vec3 ray = normalize(v_ray / v_w);
  // The haze hugs the horizon and clears quickly above it.
  float t = 1.0 - clamp(ray.y / u_spread, 0.0, 1.0);
  vec3 sky = mix(u_zenith, u_horizon, t * t * t);
  // Interleaved gradient noise: a fixed pattern of under one 8-bit step that breaks up the bands.
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  o_color = vec4(sky + (noise - 0.5) / 255.0, 1.0);
}
)";

}  // namespace

// program_ is declared before the locations, so it is linked before they are asked for. A missing
// uniform throws before the vertex array exists, so none is left behind.
SkyPass::SkyPass()
    : program_("sky", kSkyVertexShader, kSkyFragmentShader),
      uUnproject_(program_.uniform("u_unproject")),
      uHorizon_(program_.uniform("u_horizon")),
      uZenith_(program_.uniform("u_zenith")),
      uSpread_(program_.uniform("u_spread")) {
  glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() {
  glDeleteVertexArrays(1, &vao_);
}

void SkyPass::draw(const CameraView& camera, float aspect) {
  // The view without its translation: the sky is infinitely far, only the eye's turn matters.
  glm::mat4 view = camera.viewMatrix();
  view[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  // With the eye at the origin, an unprojected point is also the direction towards it.
  const glm::mat4 unproject = glm::inverse(camera.projectionMatrix(aspect) * view);
  program_.use();
  glUniformMatrix4fv(uUnproject_, 1, GL_FALSE, glm::value_ptr(unproject));
  glUniform3f(uHorizon_, camera.horizonColor.r, camera.horizonColor.g, camera.horizonColor.b);
  glUniform3f(uZenith_, camera.clearColor.r, camera.clearColor.g, camera.clearColor.b);
  glUniform1f(uSpread_, kSpread);
  GLboolean depthWrites = GL_TRUE;
  // Depth writes and blending are read here to be put back at the end. Culling, the depth test and
  // the depth function are not read: they leave as enabled, enabled and GL_LESS.
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  const GLboolean blending = glIsEnabled(GL_BLEND);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  // The triangle has z = w, which is depth 1.0, so GL_LESS would reject it against a depth cleared
  // to 1.0.
  glEnable(GL_DEPTH_TEST);
  // Only where the clear's far depth is still there: the objects already drawn keep their pixels.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
  glDepthMask(depthWrites);
  if (blending) glEnable(GL_BLEND);
}

}  // namespace render
