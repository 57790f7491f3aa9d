#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

struct stbtt_fontinfo;

namespace render {

class BakedGlyphs;

/// One rasterised glyph: its box relative to the pen on the baseline (pixels, y down) and where it
/// sits in the atlas (texture coordinates).
struct Glyph {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  float advance = 0.0f;
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
};

/// Vertical metrics at one pixel size, in pixels (descent is negative).
struct FontMetrics {
  float ascent = 0.0f;
  float descent = 0.0f;
  float lineGap = 0.0f;
  [[nodiscard]] float lineHeight() const noexcept { return ascent - descent + lineGap; }
};

/// Changed part of the atlas since the last upload, in texels.
struct AtlasRegion {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// A TrueType font rasterised on demand, glyph by glyph and size by size, into one 8-bit coverage
/// atlas (a shelf packer). Each size is rendered at its own pixel size so small text stays crisp. The
/// font may instead be a file of glyphs baked ahead of time (BakedGlyphs), resampled to each size.
/// The top-left 4 x 4 texels are solid white so untextured UI quads can share the atlas.
class FontAtlas {
 public:
  static constexpr const char* kDefaultFontFile = "DejaVuSans.ttf";
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 256;

  /// Reads a .ttf file or a baked glyph file; throws RenderError naming the path when it is missing or
  /// not a font.
  explicit FontAtlas(const std::string& fontPath, int atlasSize = 1024);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  /// The glyph of `codepoint` at `pixelSize` (clamped to the supported range), rasterising it if new.
  /// When the atlas is full the glyph comes back empty (zero box) and full() turns true.
  const Glyph& glyph(std::uint32_t codepoint, int pixelSize);
  [[nodiscard]] FontMetrics metrics(int pixelSize) const;
  [[nodiscard]] float kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const;
  /// Width of the widest line and height of all lines of a UTF-8 string.
  [[nodiscard]] glm::vec2 measure(std::string_view utf8, int pixelSize);

  /// Forgets every glyph and empties the atlas (use it between frames once full() is true).
  void reset();
  [[nodiscard]] bool full() const noexcept { return full_; }
  [[nodiscard]] int size() const noexcept { return size_; }
  [[nodiscard]] const std::uint8_t* pixels() const noexcept { return pixels_.data(); }
  [[nodiscard]] glm::vec2 whiteUv() const noexcept;
  [[nodiscard]] bool dirty() const noexcept { return dirty_.width > 0; }
  [[nodiscard]] AtlasRegion dirtyRegion() const noexcept { return dirty_; }
  void clearDirty() noexcept { dirty_ = {}; }
  [[nodiscard]] std::size_t glyphCount() const noexcept { return glyphs_.size(); }

  [[nodiscard]] static int clampPixelSize(float pixelSize) noexcept;
  /// Decodes the UTF-8 code point at `pos` and moves `pos` past it; bad bytes give U+FFFD.
  [[nodiscard]] static std::uint32_t nextCodepoint(std::string_view utf8, std::size_t& pos) noexcept;

 private:
  bool place(int width, int height, int& x, int& y);
  void markDirty(int x, int y, int width, int height);

  std::vector<unsigned char> fontData_;
  std::unique_ptr<stbtt_fontinfo> info_;
  std::unique_ptr<BakedGlyphs> baked_;
  int size_;
  std::vector<std::uint8_t> pixels_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  Glyph missing_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  bool full_ = false;
  AtlasRegion dirty_;
};

}  // namespace render
