#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

/// Rasterises a TrueType font's glyphs ahead of time into the file BakedGlyphs reads, so a build can ship
/// the glyphs its text uses instead of the whole font.
class GlyphBaker {
 public:
  /// Sizes in pixels; a glyph is resampled from the nearest one at or above the size drawn.
  static const std::vector<int>& DefaultSizes();
  /// Printable ASCII, the Spanish accents and marks (ÁÉÍÓÚÜÑáéíóúüñ¿¡), a few signs, and U+FFFD.
  static const std::vector<std::uint32_t>& GameCodepoints();

  /// The baked file's bytes; throws RenderError naming the path when the font is missing or not a font.
  [[nodiscard]] static std::vector<unsigned char> Bake(const std::string& fontPath,
                                                       const std::vector<std::uint32_t>& codepoints,
                                                       const std::vector<int>& sizes);
};

}  // namespace render
