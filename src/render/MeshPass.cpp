/*
 * Sorts a frame's objects by mesh and render state and draws them with instancing, lit and fogged
 * in the vertex shader. prepare() runs once a frame: it frees baked meshes that fell out of use
 * and turns effect bursts into particle instances. draw() then runs per camera: collect() drops
 * instances into buckets, upload() joins the buckets into one buffer and notes where each starts,
 * and the draw calls point their attributes at those offsets. The order on screen is ground, other
 * opaque meshes, sky, then translucent ones. Construction, drawing and destruction need the GL
 * context to be current.
 */
#include "render/MeshPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "render/GlApi.h"
#include "render/MeshBuilder.h"
#include "render/ParticleGenerator.h"
#include "render/SkyPass.h"
#include "render/UiMesher.h"

namespace render {
namespace {

constexpr const char* kMeshVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_world0;
layout(location = 3) in vec4 a_world1;
layout(location = 4) in vec4 a_world2;
layout(location = 5) in vec4 a_world3;
layout(location = 6) in vec4 a_color;
layout(location = 7) in vec3 a_normal0;
layout(location = 8) in vec3 a_normal1;
layout(location = 9) in vec3 a_normal2;
layout(location = 10) in vec4 a_base;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec3 u_eye;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_groundAmbient;
uniform vec3 u_rimColor;
uniform vec3 u_fog;
out vec4 v_color;
out float v_fog;
void main() {
  mat4 world = mat4(a_world0, a_world1, a_world2, a_world3);
  vec4 worldPosition = world * vec4(a_position, 1.0);
  // The models are faceted and small on screen, so lighting per vertex looks the same as per pixel and
  // leaves the rasteriser a fragment shader that only blends in the fog.
  vec3 n = normalize(mat3(a_normal0, a_normal1, a_normal2) * a_normal);
  float diffuse = max(dot(n, -u_lightDirection), 0.0);
  // Sky light from above, a darker bounce from the ground below.
  vec3 ambient = mix(u_groundAmbient, u_ambient, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(u_eye - worldPosition.xyz);
  float rim = 1.0 - max(dot(n, toEye), 0.0);
  // The vertex's own colour, pulled towards the instance's (a unit shape's vertices are black).
  vec3 base = a_base.rgb + (1.0 - a_base.rgb) * a_color.rgb;
  vec3 lit = base * (ambient + u_lightColor * diffuse) + u_rimColor * (rim * rim * rim);
  v_color = vec4(lit, a_base.a * a_color.a);
  vec4 viewPosition = u_view * worldPosition;
  // View depth is linear across a triangle, so the fog ramp interpolates exactly even on long tiles.
  v_fog = u_fog.z * (-viewPosition.z - u_fog.x) * u_fog.y;
  gl_Position = u_projection * viewPosition;
}
)";

// highp: Mesa's software rasteriser runs mediump as 16-bit floats, which x86 has no arithmetic for, and
// pays about three times as much a pixel for it; GPUs that gain from mediump draw this shader cheaply anyway.
constexpr const char* kMeshFragmentShader = R"(#version 300 es
precision highp float;
uniform vec3 u_fogColor;
in vec4 v_color;
in float v_fog;
out vec4 o_color;
void main() {
  o_color = vec4(mix(v_color.rgb, u_fogColor, clamp(v_fog, 0.0, 1.0)), v_color.a);
}
)";

// These must match the layout locations in the vertex shader. Locations 2 to 9 advance per
// instance: four matrix columns, the colour and three normal columns. The base colour at 10 is per
// vertex, which is why kLastAttribute stops at 9.
constexpr GLuint kFirstWorldAttribute = 2;
constexpr GLuint kColorAttribute = 6;
constexpr GLuint kFirstNormalAttribute = 7;
constexpr GLuint kLastAttribute = 9;
constexpr GLuint kBaseColorAttribute = 10;

// Opaque planes (the ground) go first on their own; translucent shapes keep one fixed order, so overlaps
// blend alike every frame.
constexpr std::array<Shape, kShapeCount - 1> kOpaqueOrder = {Shape::Box,  Shape::Sphere, Shape::Cylinder,
                                                             Shape::Cone, Shape::Disc,   Shape::Ball};
// The plane appears here but not in kOpaqueOrder, because draw() sends opaque planes separately. A
// new Shape has to be added to both lists: raising kShapeCount alone leaves a zero entry, which is
// Box, and boxes would be drawn twice.
constexpr std::array<Shape, kShapeCount> kBlendedOrder = {
    Shape::Box, Shape::Sphere, Shape::Cylinder, Shape::Cone, Shape::Plane, Shape::Disc, Shape::Ball};

// Gives 0 for opaque, 1 for opaque mirrored, 2 for blended and 3 for blended mirrored. Baked
// meshes use this directly as their bucket number.
int stateIndex(bool blended, bool mirrored) {
  return (blended ? 2 : 0) + (mirrored ? 1 : 0);
}

// The factor 4 is kBucketsPerShape. A blended, mirrored cone lands in 3 * 4 + 3 = 15, and the last
// bucket is the ball's 6 * 4 + 3 = 27.
int bucketIndex(Shape shape, bool blended, bool mirrored) {
  return static_cast<int>(shape) * 4 + stateIndex(blended, mirrored);
}

}  // namespace

// Members are initialised in the order the class declares them, so program_ must stay declared
// ahead of the uniform locations that are looked up in it.
MeshPass::MeshPass(bool softwareRasteriser)
    : flushAfterGround_(softwareRasteriser),
      program_("mesh", kMeshVertexShader, kMeshFragmentShader),
      uView_(program_.uniform("u_view")),
      uProjection_(program_.uniform("u_projection")),
      uLightDirection_(program_.uniform("u_lightDirection")),
      uLightColor_(program_.uniform("u_lightColor")),
      uAmbient_(program_.uniform("u_ambient")),
      uFogColor_(program_.uniform("u_fogColor")),
      uFog_(program_.uniform("u_fog")),
      uEye_(program_.uniform("u_eye")),
      uGroundAmbient_(program_.uniform("u_groundAmbient")),
      uRimColor_(program_.uniform("u_rimColor")) {
  glGenBuffers(1, &instanceBuffer_);
  for (int s = 0; s < kShapeCount; ++s) {
    // The loop index doubles as the enum value and as the slot in meshes_, so the enumerators have
    // to stay contiguous from 0.
    meshes_[static_cast<std::size_t>(s)] = createMesh(MeshBuilder::build(static_cast<Shape>(s)));
  }
  particles_.reserve(256);
  staging_.reserve(1024);
}

// The GpuMesh structs hold bare GL names and have no destructor, so their objects are deleted by
// hand here.
MeshPass::~MeshPass() {
  for (GpuMesh& mesh : meshes_) destroyMesh(mesh);
  for (BakedMesh& baked : baked_) destroyMesh(baked.gpu);
  glDeleteBuffers(1, &instanceBuffer_);
}

// Records the vertex layout in a vertex array object. The buffers are uploaded once and not
// written again.
MeshPass::GpuMesh MeshPass::createMesh(const MeshData& data) {
  GpuMesh mesh;
  mesh.indexCount = static_cast<int>(data.indices.size());
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vertices);
  glGenBuffers(1, &mesh.indices);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(kBaseColorAttribute);
  // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(kBaseColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
  // The element buffer binding belongs to the bound vertex array, so it has to be made before the
  // array is unbound. Drawing later needs only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // A divisor of 1 steps these attributes once per instance instead of once per vertex. Their
  // pointers are left unset here because the offset depends on the bucket; draw() sets them before
  // each draw call.
  for (GLuint a = kFirstWorldAttribute; a <= kLastAttribute; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return mesh;
}

void MeshPass::destroyMesh(GpuMesh& mesh) {
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vertices);
  glDeleteBuffers(1, &mesh.indices);
  mesh = {};
}

void MeshPass::prepare(const Frame& frame) {
  // A baked mesh nobody else holds any more (its model was replaced) gives its buffers back.
  for (std::size_t i = 0; i < baked_.size();) {
    // One reference is the list's own, so a count of 1 means nothing else holds the mesh. Meshes
    // used by the current frame are held by its instances and stay.
    if (baked_[i].data.use_count() > 1) {
      ++i;
      continue;
    }
    destroyMesh(baked_[i].gpu);
    // The last entry fills the gap, and i is not advanced so that the moved entry is checked too.
    // Popping the old slot deletes no buffers, since GpuMesh only carries their names.
    baked_[i] = std::move(baked_.back());
    baked_.pop_back();
  }
  particles_.clear();
  // Scratch space reused by each burst; only the first n entries are copied out.
  std::array<MeshInstance, ParticleGenerator::kMaxParticles> scratch;
  for (const EffectBurst& burst : frame.effects) {
    const int n = ParticleGenerator::generate(burst, scratch);
    particles_.insert(particles_.end(), scratch.begin(), scratch.begin() + n);
  }
}

void MeshPass::collect(const MeshInstance& instance, std::uint32_t mask) {
  // Written as a negated comparison so that a NaN alpha is rejected along with zero and negative
  // ones.
  if ((instance.layers & mask) == 0 || !(instance.color.a > 0.0f)) return;
  // The instance's alpha alone picks the blended path; the vertex alphas of a baked mesh are not
  // examined.
  const bool blended = instance.color.a < 0.999f;
  // A mirroring matrix turns the winding round, so those draw with the other front face.
  const bool mirrored = glm::determinant(glm::mat3(instance.world)) < 0.0f;
  const GpuInstance gpu{instance.world, UiMesher::packColor(instance.color),
                        MeshBuilder::normalMatrix(glm::mat3(instance.world))};
  if (instance.mesh != nullptr) {
    // MeshBuilder::bake() returns an empty mesh when its parts exceed the index range. Such a mesh
    // is skipped before GL buffers are made for it.
    if (instance.mesh->indices.empty()) return;
    // The reference from bakedFor() is used at once, because a later call may grow the list and
    // move its entries.
    bakedFor(instance.mesh).buckets[static_cast<std::size_t>(stateIndex(blended, mirrored))].push_back(gpu);
    return;
  }
  const auto shape = static_cast<int>(instance.shape);
  // Keeps a value outside the enum from indexing past buckets_.
  if (shape < 0 || shape >= kShapeCount) return;
  buckets_[static_cast<std::size_t>(bucketIndex(instance.shape, blended, mirrored))].push_back(gpu);
}

SkyPass& MeshPass::skyFor() {
  // Made on first use: most screens have no sky, and a software driver compiles each program up front.
  if (!sky_) sky_ = std::make_unique<SkyPass>();
  return *sky_;
}

MeshPass::BakedMesh& MeshPass::bakedFor(const std::shared_ptr<const MeshData>& data) {
  // A frame holds a few kinds of model, so a look along the list is quicker than hashing.
  for (BakedMesh& baked : baked_) {
    // Meshes are matched by pointer, not by content, so two equal meshes in separate allocations
    // get separate buffers. Holding the shared_ptr keeps the address from being reused while it
    // serves as the key.
    if (baked.data == data) return baked;
  }
  BakedMesh& baked = baked_.emplace_back();
  baked.data = data;
  baked.gpu = createMesh(*data);
  return baked;
}

// Lays the buckets end to end and notes the index of each one's first instance. Buckets of 3, 0
// and 2 instances start at 0, 3 and 3. The starts hold until the next upload, so this must run
// after collecting and before drawing.
void MeshPass::upload() {
  staging_.clear();
  for (std::size_t b = 0; b < buckets_.size(); ++b) {
    bucketStart_[b] = static_cast<int>(staging_.size());
    staging_.insert(staging_.end(), buckets_[b].begin(), buckets_[b].end());
  }
  for (BakedMesh& baked : baked_) {
    for (std::size_t b = 0; b < baked.buckets.size(); ++b) {
      baked.start[b] = static_cast<int>(staging_.size());
      staging_.insert(staging_.end(), baked.buckets[b].begin(), baked.buckets[b].end());
    }
  }
  const std::size_t bytes = staging_.size() * sizeof(GpuInstance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Grows by half as much again, with a floor of 64 KiB, and does not shrink: 10000 bytes reserve
  // 65536, and a later 100000 bytes reserve 150000. Small changes in the instance count therefore
  // keep the same store size.
  if (bytes > instanceCapacity_) instanceCapacity_ = std::max<std::size_t>(bytes * 3 / 2, 64 * 1024);
  // A fresh store each time (orphaning) lets the driver hand out new memory instead of waiting for the GPU.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());
}

// Expects prepare() to have run for this frame, as particles_ is read here. The buckets are
// refilled per camera because the culling mask differs; clearing them keeps their memory for the
// next use.
void MeshPass::draw(const CameraView& camera, const Frame& frame, float aspect, RenderStats& stats) {
  for (auto& bucket : buckets_) bucket.clear();
  for (BakedMesh& baked : baked_) {
    for (auto& bucket : baked.buckets) bucket.clear();
  }
  for (const MeshInstance& m : frame.meshes) collect(m, camera.cullingMask);
  for (const MeshInstance& m : particles_) collect(m, camera.cullingMask);
  upload();
  // With nothing to draw but perhaps a sky, the pass returns before touching its own GL state.
  if (staging_.empty()) {
    if (camera.hasSky()) skyFor().draw(camera, aspect);
    return;
  }

  program_.use();
  const glm::mat4 view = camera.viewMatrix();
  const glm::mat4 projection = camera.projectionMatrix(aspect);
  glUniformMatrix4fv(uView_, 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(uProjection_, 1, GL_FALSE, glm::value_ptr(projection));
  const Lighting& light = frame.lighting;
  // A light without a direction shines straight down, since normalising a zero vector would give
  // NaN.
  const glm::vec3 direction =
      glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : glm::vec3(0.0f, -1.0f, 0.0f);
  glUniform3fv(uLightDirection_, 1, glm::value_ptr(direction));
  glUniform3fv(uLightColor_, 1, glm::value_ptr(light.color));
  glUniform3fv(uAmbient_, 1, glm::value_ptr(light.ambient));
  glUniform3fv(uFogColor_, 1, glm::value_ptr(light.fogColor));
  glUniform3fv(uGroundAmbient_, 1, glm::value_ptr(light.groundAmbient));
  glUniform3fv(uRimColor_, 1, glm::value_ptr(light.rimColor));
  glUniform3fv(uEye_, 1, glm::value_ptr(camera.position));
  // The floor avoids dividing by zero when the fog ends where it starts, or before; the ramp then
  // becomes a nearly hard edge at fogStart.
  const float fogSpan = std::max(light.fogEnd - light.fogStart, 1e-3f);
  glUniform3f(uFog_, light.fogStart, 1.0f / fogSpan, light.fog ? 1.0f : 0.0f);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  const auto drawBucket = [this, &stats](const GpuMesh& mesh, int start, std::size_t size, bool mirrored) {
    const auto count = static_cast<GLsizei>(size);
    if (count == 0) return;
    // The view matrix flips z, which turns outward-facing triangles clockwise on screen.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The draw call used here always starts at instance 0, so the bucket's start is expressed as a
    // byte offset in the attribute pointers. These capture the buffer bound to GL_ARRAY_BUFFER at
    // that moment, hence the bind just above.
    const std::size_t base = static_cast<std::size_t>(start) * sizeof(GpuInstance);
    // A matrix attribute takes one location per column, so column c goes to location 2 + c.
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(
          kFirstWorldAttribute + c, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
          reinterpret_cast<const void*>(base + offsetof(GpuInstance, world) + c * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuInstance),
                          reinterpret_cast<const void*>(base + offsetof(GpuInstance, color)));
    for (GLuint c = 0; c < 3; ++c) {
      glVertexAttribPointer(
          kFirstNormalAttribute + c, 3, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
          reinterpret_cast<const void*>(base + offsetof(GpuInstance, normal) + c * sizeof(glm::vec3)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
    stats.drawCalls += 1;
    stats.instances += count;
    // Multiplied before dividing: two boxes of 36 indices count as 2 * 36 / 3 = 24 triangles.
    stats.triangles += count * mesh.indexCount / 3;
  };
  const auto drawBaked = [this, &drawBucket](bool blended) {
    for (const BakedMesh& baked : baked_) {
      for (int mirrored = 0; mirrored < 2; ++mirrored) {
        const auto b = static_cast<std::size_t>(stateIndex(blended, mirrored != 0));
        drawBucket(baked.gpu, baked.start[b], baked.buckets[b].size(), mirrored != 0);
      }
    }
  };
  const auto drawShape = [this, &drawBucket](Shape shape, bool blended) {
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
      const auto b = static_cast<std::size_t>(bucketIndex(shape, blended, mirrored != 0));
      drawBucket(meshes_[static_cast<std::size_t>(shape)], bucketStart_[b], buckets_[b].size(),
                 mirrored != 0);
    }
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // The ground is most of the frame's pixels. Sent on its own first, a software rasteriser's threads fill
  // it while this thread still works through the models' vertices. A GPU gains nothing from the flush, and
  // a tiling one may pay for it by storing and reloading its tiles.
  drawShape(Shape::Plane, false);
  if (flushAfterGround_) glFlush();
  drawBaked(false);
  for (const Shape shape : kOpaqueOrder) drawShape(shape, false);
  if (camera.hasSky()) {
    // After the opaque objects, so it shades only what they left uncovered; before the translucent ones,
    // which blend over it.
    skyFor().draw(camera, aspect);
    // The sky draws with its own program. The uniforms set earlier are stored in program_, so
    // making it current again is enough.
    program_.use();
  }
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Translucent shapes are still hidden by opaque ones but write no depth, so they do not cut out
  // others drawn after them.
  glDepthMask(GL_FALSE);
  for (const Shape shape : kBlendedOrder) drawShape(shape, true);
  drawBaked(true);
  glBindVertexArray(0);
  // Depth writes must come back on, or a later depth clear would have no effect. The front face
  // returns to GL's default; depth testing and culling stay enabled.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
}

}  // namespace render
