/*
 * Compares an atlas loaded from a baked glyph file with one loaded from the font it was baked
 * from: line metrics, text widths, kerning, glyph boxes and pixel coverage must agree within small
 * tolerances. The baked file is made on first use by bakedPath, and both kinds of file go through
 * the same FontAtlas constructor. The last test damages copies of the baked bytes and expects a
 * RenderError whose text holds the file's path.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "render/BakedGlyphs.h"
#include "render/FontAtlas.h"
#include "render/GlyphBaker.h"
#include "render/RenderError.h"

namespace {

using render::BakedGlyphs;
using render::FontAtlas;
using render::GlyphBaker;

// The first piece is wrapped in std::string because two plain C strings cannot be joined with +.
std::string fontPath() {
  return std::string(CANNON_BUILD_DIR) + "/resources/" + FontAtlas::kDefaultFontFile;
}

// Each test runs in its own process, many at once: the pid keeps their files apart.
std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
  const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "-" + name;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // caller can open the returned path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

const std::string& bakedPath() {
  // The static makes the bake run once per process, on the first call; later calls reuse the same
  // file.
  static const std::string path =
      write("cannon-glyphs.bin",
            GlyphBaker::Bake(fontPath(), GlyphBaker::GameCodepoints(), GlyphBaker::DefaultSizes()));
  return path;
}

// Mean absolute difference of the two atlases' coverage over the glyph's box (0..255).
double coverageDifference(FontAtlas& a, FontAtlas& b, std::uint32_t cp, int size) {
  const render::Glyph& ga = a.glyph(cp, size);
  const render::Glyph& gb = b.glyph(cp, size);
  // The box size is taken from the first atlas and used for both, so the glyphs must have equal
  // boxes for the sum to mean anything.
  const int w = ga.x1 - ga.x0;
  const int h = ga.y1 - ga.y0;
  // A glyph without ink, such as a space, has no texels to compare, and leaving here also avoids
  // dividing by zero below.
  if (w <= 0 || h <= 0) return 0.0;
  // u0 and v0 are fractions of the atlas side, so multiplying by the side gives texels. The
  // product may fall just under a whole number, and rounding keeps 36.9999 at 37 where a cast
  // alone would give 36.
  const int ax = static_cast<int>(std::lround(ga.u0 * static_cast<float>(a.size())));
  const int ay = static_cast<int>(std::lround(ga.v0 * static_cast<float>(a.size())));
  const int bx = static_cast<int>(std::lround(gb.u0 * static_cast<float>(b.size())));
  const int by = static_cast<int>(std::lround(gb.v0 * static_cast<float>(b.size())));
  double sum = 0.0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Rows are size() texels long: with a side of 512, column 3 of row 2 is at 2 * 512 + 3 =
      // 1027. Widening to int lets the difference go negative before abs.
      sum += std::abs(int{a.pixels()[(ay + y) * a.size() + ax + x]} -
                      int{b.pixels()[(by + y) * b.size() + bx + x]});
    }
  }
  return sum / (w * h);
}

TEST(BakedGlyphs, TextMeasuresAndLaysOutAsWithTheWholeFont) {
  FontAtlas ttf(fontPath());
  FontAtlas baked(bakedPath());
  for (int size : {11, 24, 37, 64, 100, 150}) {
    SCOPED_TRACE(size);
    EXPECT_NEAR(baked.metrics(size).ascent, ttf.metrics(size).ascent, 1e-3);
    EXPECT_NEAR(baked.metrics(size).descent, ttf.metrics(size).descent, 1e-3);
    EXPECT_NEAR(baked.metrics(size).lineGap, ttf.metrics(size).lineGap, 1e-3);
    for (const char* text : {"CANNON RUN", "¿Comprar? ¡Sí! Ñandú, acción, pingüino", "AVA Tr 1234567890"}) {
      // The tolerance grows with the text: one percent of the pixel size, so 0.11 pixels at size
      // 11 and 1.5 at size 150.
      EXPECT_NEAR(baked.measure(text, size).x, ttf.measure(text, size).x, 0.01f * static_cast<float>(size))
          << text;
    }
    EXPECT_NEAR(baked.kerning('A', 'V', size), ttf.kerning('A', 'V', size), 1e-3);
  }
  EXPECT_NE(ttf.kerning('A', 'V', 40), 0.0f) << "the font kerns this pair, so the comparison means something";
}

TEST(BakedGlyphs, CoverageAtAnySizeIsCloseToRasterisingTheFont) {
  FontAtlas ttf(fontPath());
  FontAtlas baked(bakedPath());
  for (int size : {12, 20, 32, 45, 64, 90, 128, 180}) {
    for (std::uint32_t cp :
         {std::uint32_t{'A'}, std::uint32_t{'g'}, std::uint32_t{'8'}, 0xD1u, 0xBFu, 0xFAu}) {
      SCOPED_TRACE(testing::Message() << "size " << size << " U+" << std::hex << cp);
      const render::Glyph& a = baked.glyph(cp, size);
      const render::Glyph& b = ttf.glyph(cp, size);
      // Boxes are whole pixels and must match exactly, since coverageDifference walks both atlases
      // with one box.
      EXPECT_EQ(a.x0, b.x0);
      EXPECT_EQ(a.y0, b.y0);
      EXPECT_EQ(a.x1, b.x1);
      EXPECT_EQ(a.y1, b.y1);
      EXPECT_NEAR(a.advance, b.advance, 1e-3);
      // Resampled coverage differs from a fresh rasterisation only at the edges, by a few percent; a
      // glyph shifted by half a pixel or scaled wrongly differs by several times that.
      const double limit = size < 32 ? 16.0 : (size > 128 ? 14.0 : 9.0);
      // Size 20 gets the limit 16, sizes 32 to 128 get 9 (128 is not greater than 128), and 180
      // gets 14.
      EXPECT_LT(coverageDifference(baked, ttf, cp, size), limit);
    }
  }
}

TEST(BakedGlyphs, ACharacterThatWasNotBakedShowsTheReplacementGlyph) {
  FontAtlas baked(bakedPath());
  const render::Glyph& missing = baked.glyph(0x4E2D, 40);  // not among the game's glyphs
  const render::Glyph& replacement = baked.glyph(0xFFFD, 40);
  // Without this check two empty boxes would also compare equal below.
  EXPECT_GT(missing.x1 - missing.x0, 0);
  EXPECT_EQ(missing.x1 - missing.x0, replacement.x1 - replacement.x0);
  EXPECT_FLOAT_EQ(missing.advance, replacement.advance);
}

TEST(BakedGlyphs, ATruncatedOrDamagedFileIsAnErrorNamingIt) {
  std::vector<unsigned char> bytes =
      GlyphBaker::Bake(fontPath(), GlyphBaker::GameCodepoints(), GlyphBaker::DefaultSizes());
  ASSERT_TRUE(BakedGlyphs::IsBaked(bytes));
  // Three kinds of damage: cut after 40 bytes, the last 100 bytes missing, and byte 8 set to zero
  // in a file of full length.
  const std::vector<std::vector<unsigned char>> broken = {
      std::vector<unsigned char>(bytes.begin(), bytes.begin() + 40),
      std::vector<unsigned char>(bytes.begin(), bytes.end() - 100),
      [&] {
        auto b = bytes;
        b[8] = 0;  // no sizes
        return b;
      }(),
  };
  for (std::size_t i = 0; i < broken.size(); ++i) {
    const std::string path = write("broken-glyphs-" + std::to_string(i) + ".bin", broken[i]);
    // The constructor has to throw. ADD_FAILURE does not leave the test, so the file is still
    // removed and the remaining cases still run.
    try {
      FontAtlas font(path);
      ADD_FAILURE() << "case " << i << " loaded";
    } catch (const render::RenderError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    std::remove(path.c_str());
  }
}

}  // namespace
