// Bakes the glyphs the game shows into a small file the web build ships instead of the whole font:
//   cannon-bake-glyphs FONT.ttf OUT.bin
// Every code point below is rasterised at each baked size; the renderer resamples to the size it needs.
// The layout of the file is described in render/BakedGlyphs.h.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace {

// Sizes in pixels: each glyph is resampled from the nearest one at or above the size drawn.
constexpr int kSizes[] = {32, 64, 128};

std::vector<std::uint32_t> codepoints() {
  std::vector<std::uint32_t> out;
  for (std::uint32_t c = 0x20; c < 0x7F; ++c) out.push_back(c);
  // Spanish accents and marks, a few signs, and the replacement for anything else.
  for (std::uint32_t c : {0xC1u, 0xC9u, 0xCDu, 0xD3u, 0xDAu, 0xDCu, 0xD1u, 0xE1u, 0xE9u,   0xEDu,
                          0xF3u, 0xFAu, 0xFCu, 0xF1u, 0xBFu, 0xA1u, 0xB0u, 0xD7u, 0x2013u, 0xFFFDu}) {
    out.push_back(c);
  }
  return out;
}

class Writer {
 public:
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

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cannon-bake-glyphs FONT.ttf OUT.bin\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  const int offset = font.empty() ? -1 : stbtt_GetFontOffsetForIndex(font.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, font.data(), offset)) {
    std::fprintf(stderr, "cannon-bake-glyphs: '%s' is not a TrueType font\n", argv[1]);
    return 1;
  }
  // Per pixel of size: everything the renderer needs scales linearly from here.
  const float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

  const std::vector<std::uint32_t> cps = codepoints();
  Writer w;
  w.bytes.assign({'C', 'R', 'G', 'L', 'Y', 'P', 'H', '1'});
  w.u32(static_cast<std::uint32_t>(std::size(kSizes)));
  for (int s : kSizes) w.u32(static_cast<std::uint32_t>(s));
  w.f32(static_cast<float>(ascent) * unit);
  w.f32(static_cast<float>(descent) * unit);
  w.f32(static_cast<float>(lineGap) * unit);
  w.u32(static_cast<std::uint32_t>(cps.size()));
  std::vector<unsigned char> pixels;
  for (std::uint32_t cp : cps) {
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    int bx0 = 0;
    int by0 = 0;
    int bx1 = 0;
    int by1 = 0;
    if (!stbtt_GetGlyphBox(&info, index, &bx0, &by0, &bx1, &by1)) bx0 = by0 = bx1 = by1 = 0;
    w.u32(cp);
    w.f32(static_cast<float>(advance) * unit);
    for (int b : {bx0, by0, bx1, by1}) w.f32(static_cast<float>(b) * unit);
    for (int size : kSizes) {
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
      w.u32(static_cast<std::uint32_t>(pixels.size()));
      const std::size_t at = pixels.size();
      pixels.resize(at + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      if (width > 0 && height > 0) {
        stbtt_MakeGlyphBitmap(&info, pixels.data() + at, width, height, width, scale, scale, index);
      }
    }
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  std::vector<float> kerns;
  for (std::uint32_t l : cps) {
    for (std::uint32_t r : cps) {
      const int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(l), static_cast<int>(r));
      if (k == 0) continue;
      pairs.emplace_back(l, r);
      kerns.push_back(static_cast<float>(k) * unit);
    }
  }
  w.u32(static_cast<std::uint32_t>(pairs.size()));
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    w.u32(pairs[i].first);
    w.u32(pairs[i].second);
    w.f32(kerns[i]);
  }
  w.bytes.insert(w.bytes.end(), pixels.begin(), pixels.end());
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(w.bytes.data()), static_cast<std::streamsize>(w.bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannon-bake-glyphs: cannot write '%s'\n", argv[2]);
    return 1;
  }
  std::printf("cannon-bake-glyphs: %zu glyphs at %zu sizes, %zu kerning pairs, %zu bytes in %s\n", cps.size(),
              std::size(kSizes), pairs.size(), w.bytes.size(), argv[2]);
  return 0;
}
