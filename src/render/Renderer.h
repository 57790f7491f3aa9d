#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "render/FontAtlas.h"
#include "render/Frame.h"
#include "render/RenderStats.h"

namespace render {

class MeshPass;
class MultisampleTarget;
class UiPass;

/// Draws Frames with OpenGL ES 3.0 (or WebGL2). Construct and use it only while its GL context is current.
class Renderer {
 public:
  /// Loads the UI font `fontFile` from `resourceDir` and builds what a screen of UI needs. Throws
  /// RenderError when there is no ES 3 context, the font is missing or a shader fails.
  explicit Renderer(const std::string& resourceDir,
                    const std::string& fontFile = FontAtlas::kDefaultFontFile);
  /// The same with the UI font loaded already (a front end may read it while its window opens).
  explicit Renderer(std::unique_ptr<FontAtlas> font);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws the frame into the bound framebuffer, which is `width` x `height` pixels.
  void render(const Frame& frame, int width, int height);
  /// Draws the frame into a part of the bound framebuffer (`surfaceWidth` x `surfaceHeight` pixels): the
  /// `width` x `height` area whose top-left corner is (x, y) from the surface's top-left. The rest is
  /// cleared to `barColor`. The frame's coordinates are the area's own, as if it were the whole window.
  void render(const Frame& frame, int surfaceWidth, int surfaceHeight, int x, int y, int width, int height,
              const glm::vec4& barColor = kBarColor);

  /// What fills a surface around the picture.
  static constexpr glm::vec4 kBarColor{0.02f, 0.02f, 0.03f, 1.0f};
  [[nodiscard]] const RenderStats& stats() const noexcept { return stats_; }

  /// Builds what the title's first frame does without: the 3D pass and the UI's plain-colour program.
  /// Call it once that frame is shown; a frame that needs the 3D pass sooner builds it itself. Throws
  /// RenderError when a shader fails.
  void compileRest();
  [[nodiscard]] bool restCompiled() const noexcept;

  /// Samples per pixel for the 3D pass' smooth edges; 0 or 1 draws it directly. By default 4 where the
  /// driver has them, except on software rasterisers, where each sample costs as much as a pixel.
  void setMultisampling(int samples);
  [[nodiscard]] int multisampling() const noexcept { return samples_; }

  /// Uploads an RGBA image (rows top first) for UiRect::texture; returns 0 for bad sizes or no pixels.
  [[nodiscard]] TextureId createTexture(int width, int height, const std::uint8_t* rgba, bool smooth = true);
  void destroyTexture(TextureId texture);

  /// Size in pixels that a UiText of this string and size takes.
  [[nodiscard]] glm::vec2 measureText(std::string_view utf8, float pixelSize);
  [[nodiscard]] FontAtlas& font() noexcept { return *font_; }
  /// "GL_VERSION | GL_RENDERER" of the current context.
  [[nodiscard]] static std::string contextDescription();

 private:
  std::unique_ptr<FontAtlas> font_;
  std::unique_ptr<MeshPass> meshes_;
  bool software_ = false;
  std::unique_ptr<UiPass> ui_;
  std::vector<unsigned> textures_;
  RenderStats stats_;
  std::unique_ptr<MultisampleTarget> multisample_;
  int samples_ = 0;
  int maxSamples_ = 0;
};

}  // namespace render
