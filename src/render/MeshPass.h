#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "render/Frame.h"
#include "render/RenderStats.h"
#include "render/ShaderProgram.h"

namespace render {

/// Draws a frame's meshes and particles for one camera: one instanced draw per shape and state
/// (opaque / blended, normal / mirrored matrix), with the per-instance matrix and colour streamed into a
/// single buffer.
class MeshPass {
 public:
  MeshPass();
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  /// Generates the frame's particles; call once per frame before draw().
  void prepare(const Frame& frame);
  /// Draws into the current GL viewport, whose width / height is `aspect`.
  void draw(const CameraView& camera, const Frame& frame, float aspect, RenderStats& stats);
  [[nodiscard]] int particleCount() const noexcept { return static_cast<int>(particles_.size()); }

 private:
  struct GpuInstance {
    glm::mat4 world;
    glm::u8vec4 color;
    glm::mat3 normal;
  };
  struct GpuMesh {
    unsigned vao = 0;
    unsigned vertices = 0;
    unsigned indices = 0;
    int indexCount = 0;
  };
  static constexpr int kBucketsPerShape = 4;

  void collect(const MeshInstance& instance, std::uint32_t mask);
  void upload();

  ShaderProgram program_;
  int uView_;
  int uProjection_;
  int uLightDirection_;
  int uLightColor_;
  int uAmbient_;
  int uFogColor_;
  int uFog_;
  int uEye_;
  int uGroundAmbient_;
  int uRimColor_;
  std::array<GpuMesh, kShapeCount> meshes_{};
  unsigned instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  std::vector<MeshInstance> particles_;
  std::array<std::vector<GpuInstance>, kShapeCount * kBucketsPerShape> buckets_;
  std::array<int, kShapeCount * kBucketsPerShape> bucketStart_{};
  std::vector<GpuInstance> staging_;
};

}  // namespace render
