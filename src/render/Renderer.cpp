/*
 * Draws a frame in a fixed order: the bars round the area, the cameras' 3D views, then the UI on
 * top. The 3D views go straight into the bound framebuffer or through a multisampled buffer, which
 * is resolved into the area before the UI is drawn. The 3D pass is built on first need, either by
 * compileRest or by a frame that has cameras or effects. Texture handles are one-based positions
 * in textures_, the list the UI pass is given when it draws.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "render/GlApi.h"
#include "render/MeshPass.h"
#include "render/MultisampleTarget.h"
#include "render/RenderError.h"
#include "render/UiPass.h"

namespace render {
namespace {

// GL returns null when it has no string to give, as without a current context; the empty result is
// what requireEs3 tests for.
std::string glString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text != nullptr ? std::string(text) : std::string();
}

std::string joinPath(const std::string& dir, const std::string& file) {
  if (dir.empty()) return file;
  return dir.back() == '/' ? dir + file : dir + "/" + file;
}

void requireEs3() {
  const std::string version = glString(GL_VERSION);
  if (version.empty()) throw RenderError("no current OpenGL context");
  // Searching from position 0 only makes this a prefix test: "OpenGL ES 3.2" passes, while "OpenGL
  // ES 2.0" or a desktop "4.6" does not.
  if (version.rfind("OpenGL ES 3", 0) != 0)
    throw RenderError("need OpenGL ES 3.0, the context is '" + version + "'");
}

// NaN and infinity become 0, since rounding them to an integer has no defined result. The clamp
// keeps viewports inside the area.
int toPixels(float fraction, int size) {
  const float f = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
  return static_cast<int>(std::lround(f * static_cast<float>(size)));
}

}  // namespace

// The comma operator runs the context check before the font is loaded, so a missing context is
// reported ahead of a missing font.
Renderer::Renderer(const std::string& resourceDir, const std::string& fontFile)
    : Renderer((requireEs3(), std::make_unique<FontAtlas>(joinPath(resourceDir, fontFile)))) {}

Renderer::Renderer(std::unique_ptr<FontAtlas> font) : font_(std::move(font)) {
  // Repeated because this constructor can also be called directly with a loaded font.
  requireEs3();
  if (!font_) throw RenderError("no UI font");
  // The 3D pass waits: the title is all UI, and a software driver compiles each program on its first draw.
  ui_ = std::make_unique<UiPass>(*font_);
  GLint maxSamples = 0;
  // Has to be read before setMultisampling below, which limits the request to it.
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  maxSamples_ = maxSamples;
  const std::string name = glString(GL_RENDERER);
  software_ = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
              name.find("SwiftShader") != std::string::npos;
  multisample_ = std::make_unique<MultisampleTarget>(software_);
  setMultisampling(software_ ? 0 : 4);
}

void Renderer::compileRest() {
  if (!meshes_) meshes_ = std::make_unique<MeshPass>(software_);
  ui_->compileSolidProgram();
}

bool Renderer::restCompiled() const noexcept {
  return meshes_ != nullptr && ui_->hasSolidProgram();
}

void Renderer::setMultisampling(int samples) {
  samples_ = samples >= 2 ? std::min(samples, maxSamples_) : 0;
  // Catches a driver limit below 2: a request for 4 with a limit of 1 becomes 1 above and 0 here.
  if (samples_ < 2) samples_ = 0;
}

Renderer::~Renderer() {
  for (unsigned texture : textures_) {
    if (texture != 0) glDeleteTextures(1, &texture);
  }
}

std::string Renderer::contextDescription() {
  return glString(GL_VERSION) + " | " + glString(GL_RENDERER);
}

glm::vec2 Renderer::measureText(std::string_view utf8, float pixelSize) {
  return font_->measure(utf8, FontAtlas::clampPixelSize(pixelSize));
}

// GL copies the pixels during the call, so the caller may free them afterwards. The buffer must
// hold width * height * 4 bytes without padding between rows.
TextureId Renderer::createTexture(int width, int height, const std::uint8_t* rgba, bool smooth) {
  if (width <= 0 || height <= 0 || rgba == nullptr) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Reuses the slot of a destroyed texture, so an old handle can come to name a new image. Adding
  // 1 to the index keeps 0 free to mean no texture.
  const auto freeSlot = std::find(textures_.begin(), textures_.end(), 0u);
  if (freeSlot != textures_.end()) {
    *freeSlot = texture;
    return static_cast<TextureId>(freeSlot - textures_.begin() + 1);
  }
  textures_.push_back(texture);
  return static_cast<TextureId>(textures_.size());
}

void Renderer::destroyTexture(TextureId texture) {
  if (texture == 0 || texture > textures_.size()) return;
  unsigned& name = textures_[texture - 1];
  if (name != 0) glDeleteTextures(1, &name);
  // The slot is zeroed, not erased, because erasing would shift the textures behind it and break
  // their handles. It also makes a second destroy harmless.
  name = 0;
}

void Renderer::render(const Frame& frame, int width, int height) {
  render(frame, width, height, 0, 0, width, height);
}

void Renderer::render(const Frame& frame, int surfaceWidth, int surfaceHeight, int x, int y, int width,
                      int height, const glm::vec4& barColor) {
  // Reset before the size check, so a skipped frame reports zeros and not the previous frame's
  // figures.
  stats_ = {};
  if (width <= 0 || height <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0) return;
  // GL counts rows from the bottom.
  const int originX = x;
  // For a surface 600 high, an area at y = 20 with height 500 starts at row 80 from the bottom.
  const int originY = surfaceHeight - (y + height);
  glEnable(GL_SCISSOR_TEST);
  // Clears obey the depth and colour masks, so a mask left off by earlier drawing would make them
  // do nothing.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (x > 0 || y > 0 || width < surfaceWidth || height < surfaceHeight) {
    glScissor(0, 0, surfaceWidth, surfaceHeight);
    glClearColor(barColor.r, barColor.g, barColor.b, barColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (frame.cameras.empty()) {
    glScissor(originX, originY, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Any frame with cameras has meshes_ set from here on, which the camera loop relies on when it
  // calls draw.
  if (!meshes_ && (!frame.cameras.empty() || !frame.effects.empty()))
    meshes_ = std::make_unique<MeshPass>(software_);
  if (meshes_) {
    meshes_->prepare(frame);
    stats_.particles = meshes_->particleCount();
  }
  // The 3D pass goes through a multisampled buffer of the area's size unless the target has samples of
  // its own already (a browser canvas asked for antialiasing).
  GLint target = 0;
  GLint targetSamples = 0;
  // Both queries describe the framebuffer bound now, so they must come before begin(), which binds
  // its own. The name is needed again for the resolve.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glGetIntegerv(GL_SAMPLE_BUFFERS, &targetSamples);
  // The call to begin() stands last because it changes the binding; it runs only when the other
  // conditions hold, and if it fails the cameras draw directly.
  const bool smoothed = samples_ > 0 && targetSamples == 0 && !frame.cameras.empty() &&
                        multisample_->begin(width, height, samples_);
  if (smoothed) {
    // Nothing of the last frame may show where no camera draws.
    glScissor(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The multisampled buffer is only as large as the area, so its origin is 0, 0; the area's offset
  // is applied at the resolve.
  const int passX = smoothed ? 0 : originX;
  const int passY = smoothed ? 0 : originY;
  for (const CameraView& camera : frame.cameras) {
    const ViewportRect& r = camera.viewport;
    // Both edges are rounded rather than the width, so neighbours meet without a gap. In an area
    // 101 wide, two halves share the edge at 51 and become 51 and 50 pixels wide.
    const int x0 = toPixels(r.x, width);
    const int y0 = toPixels(r.y, height);
    const int x1 = toPixels(r.x + r.width, width);
    const int y1 = toPixels(r.y + r.height, height);
    // An empty viewport is skipped and not counted; its height of 0 would also break the aspect
    // ratio below.
    if (x1 <= x0 || y1 <= y0) continue;
    glViewport(passX + x0, passY + y0, x1 - x0, y1 - y0);
    // The scissor keeps a camera's clear inside its own viewport.
    glScissor(passX + x0, passY + y0, x1 - x0, y1 - y0);
    if (camera.clear == ClearMode::ColorAndDepth) {
      glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear == ClearMode::DepthOnly) {
      // Leaves the colours already there, so this camera's view lies over what earlier cameras
      // drew.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    meshes_->draw(camera, frame, static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0), stats_);
    stats_.cameras += 1;
  }
  // Must precede the UI, because it binds the real target again.
  if (smoothed) multisample_->resolveInto(static_cast<unsigned>(target), originX, originY);
  // The UI stays inside the area too, in the units it was laid out in.
  glScissor(originX, originY, width, height);
  // The cameras, and a resolve by shader, leave a viewport of their own behind.
  glViewport(originX, originY, width, height);
  ui_->draw(frame.ui, frame.uiWidth > 0 ? frame.uiWidth : width, frame.uiHeight > 0 ? frame.uiHeight : height,
            textures_, stats_);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace render
