/*
 * Turns a UiList into triangles and draws them with blending over whatever the target holds. Each
 * draw has the mesher build vertices and batches, which may add glyphs to the font atlas, then
 * uploads the changed atlas rows, streams the vertices and walks the batches in order. Two
 * programs share one vertex shader and one vertex array, so a batch can switch between them by
 * changing the program alone. The constructor, destructor and every draw need the same GL context
 * to be current.
 */
#include "render/UiPass.h"

#include <algorithm>
#include <cstddef>

#include "render/GlApi.h"

namespace render {
namespace {

// On an 800 x 600 screen, pixel (0, 0) lands at clip (-1, 1), (400, 300) at (0, 0) and (800, 600)
// at (1, -1).
constexpr const char* kUiVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  // Pixels with the origin at the top-left to clip space.
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
  v_uv = a_uv;
  v_color = a_color;
}
)";

// highp, as the mesh pass has it: software GL emulates mediump's 16-bit floats at a high cost a pixel.
constexpr const char* kUiFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D u_texture;
uniform float u_coverage;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec4 texel = texture(u_texture, v_uv);
  // The font atlas holds coverage in its red channel; other textures are plain RGBA.
  vec4 shade = u_coverage > 0.5 ? vec4(1.0, 1.0, 1.0, texel.r) : texel;
  o_color = v_color * shade;
}
)";

// Plain quads cover most of the UI's pixels; a software rasteriser pays dearly for a texture fetch there.
constexpr const char* kSolidFragmentShader = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  o_color = v_color;
}
)";

}  // namespace

// Members initialise in the order the header declares them, so program_ has to stay ahead of the
// three uniform locations read from it.
UiPass::UiPass(FontAtlas& font)
    : font_(font),
      mesher_(font),
      program_("ui", kUiVertexShader, kUiFragmentShader),
      uScreen_(program_.uniform("u_screen")),
      uCoverage_(program_.uniform("u_coverage")),
      uTexture_(program_.uniform("u_texture")) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  // The vertex array records buffer_ with each attribute, so draw may reallocate that buffer's
  // storage without describing the layout again.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Colour bytes are normalised on the way in: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Atlas rows are one byte a texel. The default alignment of 4 would misread them whenever the
  // width is not a multiple of four.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.size(), font_.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font_.pixels());
  font_.clearDirty();

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  // The texture has no mipmaps. Under GL's default minifying filter it would be incomplete and
  // sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glBindTexture(GL_TEXTURE_2D, 0);
}

UiPass::~UiPass() {
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

// Repeated calls return at once. From the next draw on, solid batches use the new program.
void UiPass::compileSolidProgram() {
  if (solidProgram_) return;
  auto program = std::make_unique<ShaderProgram>("ui-solid", kUiVertexShader, kSolidFragmentShader);
  uSolidScreen_ = program->uniform("u_screen");
  solidProgram_ = std::move(program);
}

void UiPass::uploadAtlas() {
  if (!font_.dirty()) return;
  // Whole rows of the changed band: one contiguous copy, no unpack row-length state needed.
  const AtlasRegion region = font_.dirtyRegion();
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // With a 1024-wide atlas, a band at y = 100 and 20 rows high starts at byte 102400 and copies
  // 20480 bytes.
  glTexSubImage2D(
      GL_TEXTURE_2D, 0, 0, region.y, font_.size(), region.height, GL_RED, GL_UNSIGNED_BYTE,
      font_.pixels() + static_cast<std::size_t>(region.y) * static_cast<std::size_t>(font_.size()));
  font_.clearDirty();
}

void UiPass::draw(const UiList& list, int width, int height, const std::vector<unsigned>& textures,
                  RenderStats& stats) {
  if (list.empty() || width <= 0 || height <= 0) return;
  // A full atlas is emptied between frames; the glyphs still in use are rasterised again below.
  if (font_.full()) font_.reset();
  // Building must precede the upload, since it can rasterise new glyphs that these very vertices
  // refer to.
  mesher_.build(list);
  const std::vector<UiVertex>& vertices = mesher_.vertices();
  if (vertices.empty()) return;
  uploadAtlas();

  const std::size_t bytes = vertices.size() * sizeof(UiVertex);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Grows by half again, with a floor of 64 KiB: 10000 bytes reserve 65536, 100000 reserve 150000.
  // It never shrinks.
  if (bytes > capacity_) capacity_ = std::max<std::size_t>(bytes * 3 / 2, 64 * 1024);
  // Fresh storage each draw lets the driver leave the old block to frames still being rendered,
  // instead of waiting for them before the write.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

  // glUniform writes to the program in use, so each gets the screen size after its own use().
  // program_ comes last to match solidInUse starting as false.
  if (solidProgram_) {
    solidProgram_->use();
    glUniform2f(uSolidScreen_, static_cast<float>(width), static_cast<float>(height));
  }
  program_.use();
  glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that an opaque target stays opaque: drawing 0.5 over 1.0
  // gives 0.5 + 0.5 = 1.0, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  bool solidInUse = false;
  for (const UiBatch& batch : mesher_.batches()) {
    if (batch.count == 0) continue;
    // Without its own program a plain run is an atlas run: texture 0, white texels.
    const bool solid = batch.solid && solidProgram_;
    if (solid != solidInUse) {
      solidInUse = solid;
      if (solidInUse) {
        solidProgram_->use();
      } else {
        program_.use();
      }
    }
    if (solid) {
      glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
      stats.drawCalls += 1;
      continue;
    }
    unsigned texture = atlas_;
    bool coverage = true;
    if (batch.texture != 0) {
      coverage = false;
      // Ids start at 1, so id 3 reads textures[2]. An id past the end or a zero entry falls back
      // to the white texel, leaving the plain vertex colour.
      const std::size_t index = batch.texture - 1;
      texture = index < textures.size() && textures[index] != 0 ? textures[index] : white_;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1f(uCoverage_, coverage ? 1.0f : 0.0f);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    stats.drawCalls += 1;
  }
  stats.uiVertices += static_cast<int>(vertices.size());
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  // glClear obeys the depth mask, so leaving it off would keep the next depth clear from working.
  glDepthMask(GL_TRUE);
}

}  // namespace render
