#pragma once

#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "render/FontAtlas.h"
#include "render/UiList.h"

namespace render {

struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::u8vec4 color{255};
};

/// A run of triangles that share one texture; texture 0 is the font atlas (text and small solid quads).
/// Solid runs hold only large plain shapes, which need no texture at all, so they draw with a shader that
/// samples nothing.
struct UiBatch {
  TextureId texture = 0;
  int first = 0;
  int count = 0;
  bool solid = false;
};

/// Turns a UiList into one triangle list plus the texture runs to draw it with, in list order.
/// Knows nothing of GL; the vertex and batch storage is reused from frame to frame.
class UiMesher {
 public:
  static constexpr int kCircleSegments = 64;
  /// Triangles in each rounded corner.
  static constexpr int kCornerSegments = 6;
  /// Plain shapes of at least this many pixels go into solid runs; smaller ones stay in the atlas run
  /// beside the text, so a row of labels and chips still takes one draw.
  static constexpr float kSolidRunArea = 64.0f * 64.0f;

  explicit UiMesher(FontAtlas& font) : font_(font) {}

  void build(const UiList& list);
  [[nodiscard]] const std::vector<UiVertex>& vertices() const noexcept { return vertices_; }
  [[nodiscard]] const std::vector<UiBatch>& batches() const noexcept { return batches_; }

  [[nodiscard]] static glm::u8vec4 packColor(const glm::vec4& color) noexcept;

 private:
  void addRect(const UiRect& rect);
  /// A plain rectangle with corners rounded by `radius` pixels (clamped to half its shorter side).
  void addRoundedRect(glm::vec4 box, float radius, glm::u8vec4 color);
  void addBar(const UiBar& bar);
  void addText(std::string_view text, const UiList::TextItem& item);
  void addCircle(const UiCircle& circle);
  void addJoystick(const UiJoystick& stick);
  /// An elliptic sector (or ring piece) between two angles measured clockwise from the top, in radians.
  void addSector(glm::vec2 center, glm::vec2 radius, float inner, float from, float to, glm::u8vec4 color);
  void addQuad(glm::vec4 box, glm::vec4 uv, glm::u8vec4 color, TextureId texture, bool solid = false);
  void addSolidQuad(glm::vec4 box, glm::u8vec4 color);
  void addTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 uv, glm::u8vec4 color, bool solid);
  void useTexture(TextureId texture, bool solid = false);
  [[nodiscard]] float lineWidth(std::string_view line, int pixelSize);

  FontAtlas& font_;
  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
};

}  // namespace render
