#pragma once

#include <memory>
#include <vector>

#include "render/FontAtlas.h"
#include "render/RenderStats.h"
#include "render/ShaderProgram.h"
#include "render/UiList.h"
#include "render/UiMesher.h"

namespace render {

/// Draws a UiList over the whole target: all quads go through one streamed vertex buffer, one draw call
/// per run of quads that share a texture.
class UiPass {
 public:
  explicit UiPass(FontAtlas& font);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  /// `textures[id - 1]` is the GL texture of TextureId id (0 where destroyed); unknown ids draw untextured.
  void draw(const UiList& list, int width, int height, const std::vector<unsigned>& textures,
            RenderStats& stats);
  /// Compiles the program of plain-colour runs. Until then they are drawn through the atlas' white
  /// texels, which gives the same pixels at the cost of a texture fetch for each.
  void compileSolidProgram();
  [[nodiscard]] bool hasSolidProgram() const noexcept { return solidProgram_ != nullptr; }

 private:
  void uploadAtlas();

  FontAtlas& font_;
  UiMesher mesher_;
  ShaderProgram program_;
  int uScreen_;
  int uCoverage_;
  int uTexture_;
  std::unique_ptr<ShaderProgram> solidProgram_;
  int uSolidScreen_ = -1;
  unsigned vao_ = 0;
  unsigned buffer_ = 0;
  std::size_t capacity_ = 0;
  unsigned atlas_ = 0;
  unsigned white_ = 0;
};

}  // namespace render
