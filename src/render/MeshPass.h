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

class SkyPass;

/// Draws a frame's meshes and particles for one camera: one instanced draw per shape or baked mesh and
/// state (opaque / blended, normal / mirrored matrix), with the per-instance matrix and colour streamed
/// into a single buffer. Baked meshes get their buffers when first seen and give them back once no
/// frame holds them.
class MeshPass {
 public:
  /// On a software rasteriser the ground is flushed ahead of the rest of the frame (see draw()).
  explicit MeshPass(bool softwareRasteriser = false);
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
  /// A mesh of its own that instances brought (a baked model), with its instances of this camera.
  struct BakedMesh {
    std::shared_ptr<const MeshData> data;
    GpuMesh gpu;
    std::array<std::vector<GpuInstance>, kBucketsPerShape> buckets;
    std::array<int, kBucketsPerShape> start{};
  };

  static GpuMesh createMesh(const MeshData& data);
  static void destroyMesh(GpuMesh& mesh);
  void collect(const MeshInstance& instance, std::uint32_t mask);
  BakedMesh& bakedFor(const std::shared_ptr<const MeshData>& data);
  void upload();
  SkyPass& skyFor();

  bool flushAfterGround_;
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
  std::vector<BakedMesh> baked_;
  std::unique_ptr<SkyPass> sky_;
};

}  // namespace render
