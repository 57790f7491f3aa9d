/*
 * Turns a font file into one block of bytes: a header, a record for each codepoint, the kerning
 * pairs, and last the coverage pixels of the glyph bitmaps. Bake writes metrics scaled to a size
 * of one pixel and rasterises each glyph at each requested size. Records hold offsets into the
 * pixel block, so pixels and kerning gather in buffers of their own and are joined on at the end.
 * The two static lists are ready-made arguments; Bake takes whatever lists it is given.
 */
#include "render/GlyphBaker.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "render/BakedGlyphs.h"
#include "render/RenderError.h"

namespace render {
namespace {

class Writer {
 public:
  // Shifting fixes the order to lowest byte first on any host: 0x01020304 is stored as 04 03 02
  // 01.
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void f32(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof f);
    u32(bits);
  }
  std::vector<unsigned char> bytes;
};

}  // namespace

const std::vector<int>& GlyphBaker::DefaultSizes() {
  static const std::vector<int> sizes = {32, 64, 128};
  return sizes;
}

const std::vector<std::uint32_t>& GlyphBaker::GameCodepoints() {
  static const std::vector<std::uint32_t> cps = [] {
    std::vector<std::uint32_t> out;
    for (std::uint32_t c = 0x20; c < 0x7F; ++c) out.push_back(c);
    for (std::uint32_t c : {0xC1u, 0xC9u, 0xCDu, 0xD3u, 0xDAu, 0xDCu, 0xD1u, 0xE1u, 0xE9u, 0xEDu, 0xF3u,
                            0xFAu, 0xFCu, 0xF1u, 0xBFu, 0xA1u, 0xB0u, 0xD7u, 0x2013u, 0xFFFDu,
                            // Arrows: the workshop's next steps and the first-run hint point with them.
                            0x2192u, 0x2193u}) {
      out.push_back(c);
    }
    return out;
  }();
  return cps;
}

std::vector<unsigned char> GlyphBaker::Bake(const std::string& fontPath,
                                            const std::vector<std::uint32_t>& cps,
                                            const std::vector<int>& sizes) {
  std::ifstream in(fontPath, std::ios::binary);
  if (!in) throw RenderError("cannot open font file '" + fontPath + "'");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // An empty file takes the same error path as a bad one, before its data pointer reaches the font
  // library.
  const int offset = font.empty() ? -1 : stbtt_GetFontOffsetForIndex(font.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, font.data(), offset)) {
    throw RenderError("'" + fontPath + "' is not a TrueType font");
  }
  // Per pixel of size: everything the renderer needs scales linearly from here.
  const float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

  Writer w;
  w.bytes.assign(BakedGlyphs::kMagic, BakedGlyphs::kMagic + 8);
  w.u32(static_cast<std::uint32_t>(sizes.size()));
  for (int s : sizes) w.u32(static_cast<std::uint32_t>(s));
  w.f32(static_cast<float>(ascent) * unit);
  w.f32(static_cast<float>(descent) * unit);
  w.f32(static_cast<float>(lineGap) * unit);
  w.u32(static_cast<std::uint32_t>(cps.size()));
  std::vector<unsigned char> pixels;
  for (std::uint32_t cp : cps) {
    // A codepoint the font lacks gives index 0, the font's missing-glyph shape, and still gets a
    // full record, so the count written above stays true.
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    int box[4] = {0, 0, 0, 0};
    // A glyph without an outline, such as the space, gets a zero box, so its record keeps the same
    // length as the others.
    if (!stbtt_GetGlyphBox(&info, index, &box[0], &box[1], &box[2], &box[3])) std::fill(box, box + 4, 0);
    w.u32(cp);
    w.f32(static_cast<float>(advance) * unit);
    for (int b : box) w.f32(static_cast<float>(b) * unit);
    for (int size : sizes) {
      const float scale = unit * static_cast<float>(size);
      int x0 = 0;
      int y0 = 0;
      int x1 = 0;
      int y1 = 0;
      stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
      const int width = std::max(0, x1 - x0);
      const int height = std::max(0, y1 - y0);
      w.i32(x0);
      w.i32(y0);
      w.i32(width);
      w.i32(height);
      // The offset counts from the start of the pixel block, not of the file, and must be taken
      // before the resize: after a first bitmap of 10 x 12, the next one starts at 120.
      w.u32(static_cast<std::uint32_t>(pixels.size()));
      const std::size_t at = pixels.size();
      pixels.resize(at + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      if (width > 0 && height > 0) {
        stbtt_MakeGlyphBitmap(&info, pixels.data() + at, width, height, width, scale, scale, index);
      }
    }
  }
  // The pair count comes before the pairs in the output but is known only after the loops, hence
  // the second writer. The work grows with the square of the list: 117 codepoints mean 13689
  // lookups.
  Writer kerning;
  std::uint32_t pairs = 0;
  for (std::uint32_t l : cps) {
    for (std::uint32_t r : cps) {
      const int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(l), static_cast<int>(r));
      if (k == 0) continue;
      kerning.u32(l);
      kerning.u32(r);
      kerning.f32(static_cast<float>(k) * unit);
      ++pairs;
    }
  }
  w.u32(pairs);
  w.bytes.insert(w.bytes.end(), kerning.bytes.begin(), kerning.bytes.end());
  w.bytes.insert(w.bytes.end(), pixels.begin(), pixels.end());
  return w.bytes;
}

}  // namespace render
