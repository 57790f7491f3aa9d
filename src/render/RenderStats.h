#pragma once

namespace render {

/// What the last Renderer::render call did.
struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  /// Mesh instances drawn, particles included, summed over cameras.
  int instances = 0;
  int particles = 0;
  int triangles = 0;
  int uiVertices = 0;
};

}  // namespace render
