#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

/// Glyph coverage rasterised ahead of time for a fixed set of code points at a few pixel sizes, so a
/// build can ship the glyphs it shows instead of a whole TrueType font. A glyph asked for at any size
/// is resampled from the nearest baked size at or above it (area-averaged, which is how a rasteriser
/// antialiases), or scaled up from the largest. Metrics and kerning are stored per pixel of size.
///
/// File layout, little-endian: "CRGLYPH1"; u32 size count, u32 sizes; f32 ascent, descent, line gap;
/// u32 glyph count, then per glyph u32 code point, f32 advance, f32 box x0 y0 x1 y1 (font units times
/// the scale of a 1-pixel size, y up) and per baked size i32 bitmap x0 y0 width height, u32 offset;
/// u32 kerning pair count, then u32 left, u32 right, f32 kerning; then the bitmaps (8-bit coverage).
class BakedGlyphs {
 public:
  static constexpr char kMagic[9] = "CRGLYPH1";

  struct Bitmap {
    int x0 = 0;
    int y0 = 0;
    int width = 0;
    int height = 0;
    std::uint32_t offset = 0;
  };
  struct Entry {
    float advance = 0.0f;
    float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Bitmap> bitmaps;
  };

  [[nodiscard]] static bool IsBaked(const std::vector<unsigned char>& data) noexcept;
  /// Reads a baked file's bytes; throws RenderError naming `source` when they are short or malformed.
  BakedGlyphs(const std::vector<unsigned char>& data, const std::string& source);

  [[nodiscard]] float ascent(int pixelSize) const noexcept { return ascent_ * static_cast<float>(pixelSize); }
  [[nodiscard]] float descent(int pixelSize) const noexcept {
    return descent_ * static_cast<float>(pixelSize);
  }
  [[nodiscard]] float lineGap(int pixelSize) const noexcept {
    return lineGap_ * static_cast<float>(pixelSize);
  }
  [[nodiscard]] float kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const;
  /// The entry of `codepoint`, or of the replacement character (or '?') when it was not baked.
  [[nodiscard]] const Entry* find(std::uint32_t codepoint) const;
  /// The glyph's pixel box at `pixelSize` relative to the pen (y down), as a rasteriser gives it.
  static void PixelBox(const Entry& glyph, int pixelSize, int& x0, int& y0, int& x1, int& y1) noexcept;
  /// Draws the glyph's coverage at `pixelSize` into its pixel box at `out` (rows `stride` bytes apart).
  void draw(const Entry& glyph, int pixelSize, std::uint8_t* out, int stride) const;

  [[nodiscard]] const std::vector<int>& sizes() const noexcept { return sizes_; }
  [[nodiscard]] std::size_t glyphCount() const noexcept { return glyphs_.size(); }

 private:
  std::vector<int> sizes_;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;
  std::unordered_map<std::uint32_t, Entry> glyphs_;
  std::unordered_map<std::uint64_t, float> kerning_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace render
