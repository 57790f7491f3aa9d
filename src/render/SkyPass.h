#pragma once

#include "render/CameraView.h"
#include "render/ShaderProgram.h"

namespace render {

/// The sky behind a perspective camera's scene: one triangle over the viewport at the far plane, drawn
/// after the opaque objects so only the pixels nothing covers are shaded. Each pixel takes its colour from
/// the height of its own line of sight, with a dither of under one step, so no bands show even on a tall
/// screen's long gradient.
class SkyPass {
 public:
  /// How high above the eye (the sine of the angle) the horizon colour has turned into the sky's.
  static constexpr float kSpread = 0.2f;

  SkyPass();
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  /// Draws `camera`'s sky into the current viewport (width / height `aspect`) where the depth is still
  /// clear; leaves depth writes and blending as it found them (off and on are both fine).
  void draw(const CameraView& camera, float aspect);

 private:
  ShaderProgram program_;
  int uUnproject_;
  int uHorizon_;
  int uZenith_;
  int uSpread_;
  unsigned vao_ = 0;
};

}  // namespace render
