/*
 * Exercises the font atlas through its public calls: opening a font file, measuring text,
 * rasterising glyphs on demand into one square texture, running out of room there, and decoding
 * UTF-8. Tests that need an atlas build their own, so cached glyphs and a full texture never carry
 * over between tests. Asking for a glyph can change the atlas, so the order of calls matters
 * wherever glyph counts or pixels are compared.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "render/FontAtlas.h"
#include "render/RenderError.h"

namespace {

using render::FontAtlas;

std::string atlasFontPath() {
  return std::string(CANNON_BUILD_DIR) + "/resources/" + FontAtlas::kDefaultFontFile;
}

// Decodes only the first code point of s. Since pos starts at 0, where nextCodepoint leaves it is
// also the number of bytes used.
std::uint32_t decodeOne(std::string_view s, std::size_t* consumed = nullptr) {
  std::size_t pos = 0;
  const std::uint32_t cp = FontAtlas::nextCodepoint(s, pos);
  if (consumed != nullptr) *consumed = pos;
  return cp;
}

TEST(FontAtlas, MissingOrBrokenFontFilesAreNamedInOneLine) {
  try {
    FontAtlas font("/no/such/dir/font.ttf");
    FAIL() << "expected an error";
  } catch (const render::RenderError& e) {
    EXPECT_EQ(std::string(e.what()), "render: cannot open font file '/no/such/dir/font.ttf'");
  }
  const std::string junk = ::testing::TempDir() + "not_a_font.ttf";
  // The temporary stream is destroyed at the end of this statement, so the text is flushed and the
  // file closed before the atlas opens it.
  std::ofstream(junk) << "this is not a font at all";
  // The braces matter: FontAtlas(junk) as a statement would declare a variable named junk instead
  // of opening the file.
  EXPECT_THROW(FontAtlas{junk}, render::RenderError);
  std::remove(junk.c_str());
}

TEST(FontAtlas, MeasuresTextThatGrowsWithLengthSizeAndLines) {
  FontAtlas font(atlasFontPath());
  EXPECT_EQ(font.measure("", 20).x, 0.0f);
  const glm::vec2 a = font.measure("A", 20);
  const glm::vec2 ab = font.measure("AB", 20);
  const glm::vec2 big = font.measure("AB", 40);
  EXPECT_GT(a.x, 5.0f);
  EXPECT_GT(ab.x, a.x);
  EXPECT_NEAR(big.x, 2.0f * ab.x, 2.0f);
  EXPECT_NEAR(ab.y, 20.0f, 1.0f) << "one line is as tall as the pixel size";
  const glm::vec2 two = font.measure("AB\nA", 20);
  // The widest line sets the width, so the shorter second line adds height only.
  EXPECT_EQ(two.x, ab.x);
  EXPECT_NEAR(two.y, ab.y + font.metrics(20).lineHeight(), 1e-3f);
}

TEST(FontAtlas, GlyphsAreRasterisedOnceAndScaleWithSize) {
  FontAtlas font(atlasFontPath());
  const render::Glyph small = font.glyph('H', 16);
  const std::size_t count = font.glyphCount();
  const render::Glyph again = font.glyph('H', 16);
  EXPECT_EQ(font.glyphCount(), count);
  EXPECT_EQ(again.u0, small.u0);
  const render::Glyph large = font.glyph('H', 64);
  // The same letter at another size is an entry of its own.
  EXPECT_EQ(font.glyphCount(), count + 1);
  EXPECT_NEAR(static_cast<float>(large.y1 - large.y0), 4.0f * static_cast<float>(small.y1 - small.y0), 3.0f);
  EXPECT_LT(large.y0, 0) << "capitals rise above the baseline (y grows downwards)";
  EXPECT_GT(large.u1, large.u0);
  // Its texels hold ink.
  int ink = 0;
  // Texture coordinates are fractions of the atlas side: a u0 of 0.25 in a 512-texel atlas means
  // column 128.
  const int x0 = static_cast<int>(large.u0 * static_cast<float>(font.size()));
  const int y0 = static_cast<int>(large.v0 * static_cast<float>(font.size()));
  for (int y = y0; y < y0 + (large.y1 - large.y0); ++y) {
    for (int x = x0; x < x0 + (large.x1 - large.x0); ++x)
      ink += font.pixels()[y * font.size() + x] > 128 ? 1 : 0;
  }
  EXPECT_GT(ink, 100);
  const render::Glyph space = font.glyph(' ', 20);
  EXPECT_GT(space.advance, 0.0f);
  EXPECT_EQ(space.x1 - space.x0, 0);
}

TEST(FontAtlas, FullAtlasReportsItAndResetStartsAgain) {
  FontAtlas font(atlasFontPath(), 64);
  for (std::uint32_t c = 'A'; c <= 'Z'; ++c) font.glyph(c, 60);
  EXPECT_TRUE(font.full());
  // The loop already asked for this letter at this size, yet its box is still empty.
  const render::Glyph lost = font.glyph('Q', 60);
  EXPECT_EQ(lost.x1 - lost.x0, 0);
  EXPECT_GT(lost.advance, 0.0f) << "a glyph that did not fit still advances the pen";
  font.reset();
  EXPECT_FALSE(font.full());
  EXPECT_EQ(font.glyphCount(), 0u);
  EXPECT_GT(font.glyph('Q', 60).x1 - font.glyph('Q', 60).x0, 0);
  EXPECT_EQ(font.pixels()[0], 255) << "the white corner survives a reset";
}

TEST(FontAtlas, DecodesUtf8AndReplacesBadBytes) {
  std::size_t used = 0;
  EXPECT_EQ(decodeOne("A"), 'A');
  // The low bits join up as (0x03 << 6) | 0x31 = 0xF1.
  EXPECT_EQ(decodeOne("\xC3\xB1", &used), 0xF1u);  // ñ
  EXPECT_EQ(used, 2u);
  EXPECT_EQ(decodeOne("\xE2\x82\xAC", &used), 0x20ACu);  // euro sign
  EXPECT_EQ(used, 3u);
  EXPECT_EQ(decodeOne("\xF0\x9F\x92\xA5", &used), 0x1F4A5u);
  EXPECT_EQ(used, 4u);
  EXPECT_EQ(decodeOne("\xC3"), 0xFFFDu) << "truncated";
  EXPECT_EQ(decodeOne("\xC0\x80"), 0xFFFDu) << "overlong";
  // These bytes would decode to 0xD800, half of a UTF-16 pair and no character by itself.
  EXPECT_EQ(decodeOne("\xED\xA0\x80"), 0xFFFDu) << "surrogate";
  EXPECT_EQ(decodeOne("\x80"), 0xFFFDu) << "stray continuation byte";
  EXPECT_EQ(FontAtlas::clampPixelSize(-3.0f), FontAtlas::kMinPixelSize);
  EXPECT_EQ(FontAtlas::clampPixelSize(1e9f), FontAtlas::kMaxPixelSize);
  // NaN fails every ordered comparison, so it needs a defined result of its own.
  EXPECT_EQ(FontAtlas::clampPixelSize(std::nanf("")), FontAtlas::kMinPixelSize);
  EXPECT_EQ(FontAtlas::clampPixelSize(23.6f), 24);
}

}  // namespace
