/*
 * Loads glyphs rasterised ahead of time and resamples them to the pixel size asked for. The
 * constructor reads the file front to back through Reader and throws on malformed data; draw()
 * relies on those checks when it indexes the bitmaps. A caller takes an entry from find(), sizes
 * its buffer with PixelBox() and hands both to draw(), which computes the same box again to know
 * how many pixels to write.
 */
#include "render/BakedGlyphs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/RenderError.h"

namespace render {
namespace {

// Cursor over the file's bytes. It keeps references to both arguments, so it must not outlive
// them.
class Reader {
 public:
  Reader(const std::vector<unsigned char>& data, const std::string& source) : data_(data), source_(source) {}
  std::uint32_t u32() {
    need(4);
    std::uint32_t v = 0;
    // Builds the value from the highest byte down, so the result does not depend on the machine's
    // byte order.
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[at_ + static_cast<std::size_t>(i)];
    at_ += 4;
    return v;
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  float f32() {
    const std::uint32_t bits = u32();
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    // Keeps NaN and infinity out of the metrics, boxes and kerning, which are later multiplied and
    // converted to int.
    if (!std::isfinite(f)) fail("a number that is not finite");
    return f;
  }
  void skip(std::size_t n) {
    need(n);
    at_ += n;
  }
  [[nodiscard]] std::size_t at() const noexcept { return at_; }
  [[noreturn]] void fail(const std::string& what) const {
    throw RenderError("glyph file '" + source_ + "' is malformed: " + what);
  }

 private:
  void need(std::size_t n) const {
    // at_ never passes the end, so the subtraction cannot wrap; writing at_ + n > size could
    // overflow for a huge n.
    if (data_.size() - at_ < n) fail("it ends early");
  }
  const std::vector<unsigned char>& data_;
  const std::string& source_;
  std::size_t at_ = 0;
};

// Left code point in the high half, so (A, V) and (V, A) are separate pairs.
std::uint64_t pairKey(std::uint32_t left, std::uint32_t right) {
  return (static_cast<std::uint64_t>(left) << 32) | right;
}

}  // namespace

bool BakedGlyphs::IsBaked(const std::vector<unsigned char>& data) noexcept {
  // Compares 8 bytes, leaving out the terminator of kMagic; the size test comes first so a short
  // file is not read past its end.
  return data.size() >= 8 && std::memcmp(data.data(), kMagic, 8) == 0;
}

BakedGlyphs::BakedGlyphs(const std::vector<unsigned char>& data, const std::string& source) {
  Reader in(data, source);
  if (!IsBaked(data)) in.fail("no glyph file header");
  in.skip(8);
  const std::uint32_t sizeCount = in.u32();
  if (sizeCount == 0 || sizeCount > 16) in.fail("bad count of sizes");
  for (std::uint32_t i = 0; i < sizeCount; ++i) {
    const std::uint32_t s = in.u32();
    // Sizes must strictly ascend, because draw() takes the first one that is large enough: 16, 32
    // passes, 32, 16 or 16, 16 does not.
    if (s < 1 || s > 1024 || (!sizes_.empty() && static_cast<int>(s) <= sizes_.back())) in.fail("bad sizes");
    sizes_.push_back(static_cast<int>(s));
  }
  ascent_ = in.f32();
  descent_ = in.f32();
  lineGap_ = in.f32();
  const std::uint32_t glyphCount = in.u32();
  if (glyphCount > 0x10000) in.fail("too many glyphs");
  std::uint64_t pixelBytes = 0;
  for (std::uint32_t g = 0; g < glyphCount; ++g) {
    const std::uint32_t cp = in.u32();
    Entry e;
    e.advance = in.f32();
    for (float& b : e.box) b = in.f32();
    for (std::uint32_t s = 0; s < sizeCount; ++s) {
      Bitmap b;
      b.x0 = in.i32();
      b.y0 = in.i32();
      b.width = in.i32();
      b.height = in.i32();
      b.offset = in.u32();
      if (b.width < 0 || b.height < 0 || b.width > 4096 || b.height > 4096) in.fail("bad bitmap size");
      // Tracks the furthest byte a bitmap reaches, counted from the start of the pixel block. The
      // sum is done in 64 bits because offset plus area can exceed 32.
      pixelBytes = std::max<std::uint64_t>(
          pixelBytes, std::uint64_t{b.offset} + std::uint64_t(b.width) * std::uint64_t(b.height));
      // Bitmaps are stored in the order of sizes_, so one index serves both in draw().
      e.bitmaps.push_back(b);
    }
    // A code point listed twice keeps its last entry.
    glyphs_[cp] = std::move(e);
  }
  const std::uint32_t pairs = in.u32();
  if (pairs > 0x100000) in.fail("too many kerning pairs");
  for (std::uint32_t p = 0; p < pairs; ++p) {
    const std::uint32_t left = in.u32();
    const std::uint32_t right = in.u32();
    kerning_[pairKey(left, right)] = in.f32();
  }
  // The pixel block starts where the tables end, so this can only be checked now. Once it holds,
  // each bitmap lies inside pixels_.
  if (data.size() - in.at() < pixelBytes) in.fail("the bitmaps are cut short");
  pixels_.assign(data.begin() + static_cast<std::ptrdiff_t>(in.at()), data.end());
}

float BakedGlyphs::kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const {
  const auto it = kerning_.find(pairKey(left, right));
  return it == kerning_.end() ? 0.0f : it->second * static_cast<float>(pixelSize);
}

// Tries the code point, then U+FFFD, then '?'; null means none of the three was baked. The pointer
// refers into glyphs_, so it lives no longer than this object.
const BakedGlyphs::Entry* BakedGlyphs::find(std::uint32_t codepoint) const {
  for (const std::uint32_t cp : {codepoint, 0xFFFDu, static_cast<std::uint32_t>('?')}) {
    if (const auto it = glyphs_.find(cp); it != glyphs_.end()) return &it->second;
  }
  return nullptr;
}

void BakedGlyphs::PixelBox(const Entry& g, int pixelSize, int& x0, int& y0, int& x1, int& y1) noexcept {
  const float s = static_cast<float>(pixelSize);
  x0 = static_cast<int>(std::floor(g.box[0] * s));
  // The stored box has y up and the result has y down, so top and bottom swap and change sign.
  // Rounding goes outwards to keep partly covered pixels: box {0.125, -0.25, 0.5, 0.75} at size 10
  // gives x 1 to 5 and y -8 to 3.
  y0 = static_cast<int>(std::floor(-g.box[3] * s));
  x1 = static_cast<int>(std::ceil(g.box[2] * s));
  y1 = static_cast<int>(std::ceil(-g.box[1] * s));
}

// Needs pixelSize above zero and room at out for the whole pixel box.
void BakedGlyphs::draw(const Entry& g, int pixelSize, std::uint8_t* out, int stride) const {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  PixelBox(g, pixelSize, x0, y0, x1, y1);
  // The nearest baked size at or above the one asked for, else the largest.
  std::size_t pick = sizes_.size() - 1;
  for (std::size_t i = 0; i < sizes_.size(); ++i) {
    if (sizes_[i] >= pixelSize) {
      pick = i;
      break;
    }
  }
  const Bitmap& b = g.bitmaps[pick];
  // Returns without writing, so the caller's buffer keeps what it held.
  if (b.width == 0 || b.height == 0) return;
  const std::uint8_t* src = pixels_.data() + b.offset;
  // Texels outside the bitmap count as zero coverage, so both filters below can reach past its
  // edges.
  const auto at = [&](int x, int y) -> float {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return 0.0f;
    return src[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)];
  };
  // Baked pixels per output pixel. With bakes of 16, 32 and 64, size 20 uses 32 and k is 1.6; size
  // 100 uses 64 and k is 0.64.
  const float k = static_cast<float>(sizes_[pick]) / static_cast<float>(pixelSize);
  for (int ty = y0; ty < y1; ++ty) {
    for (int tx = x0; tx < x1; ++tx) {
      // This pixel's square at the baked size, relative to the baked bitmap.
      const float u0 = static_cast<float>(tx) * k - static_cast<float>(b.x0);
      const float v0 = static_cast<float>(ty) * k - static_cast<float>(b.y0);
      float value = 0.0f;
      if (k >= 1.0f) {
        // Area average over the source texels the square covers, partial ones weighted.
        const float u1 = u0 + k;
        const float v1 = v0 + k;
        float sum = 0.0f;
        for (int sy = static_cast<int>(std::floor(v0)); sy < static_cast<int>(std::ceil(v1)); ++sy) {
          const float wy = std::min(v1, static_cast<float>(sy + 1)) - std::max(v0, static_cast<float>(sy));
          for (int sx = static_cast<int>(std::floor(u0)); sx < static_cast<int>(std::ceil(u1)); ++sx) {
            // Length of the overlap between texel sx and the square. A square from 1.6 to 3.2
            // gives texels 1, 2 and 3 the weights 0.4, 1 and 0.2, which add up to k; hence the
            // division by k * k.
            const float wx = std::min(u1, static_cast<float>(sx + 1)) - std::max(u0, static_cast<float>(sx));
            sum += wx * wy * at(sx, sy);
          }
        }
        value = sum / (k * k);
      } else {
        // Larger than the largest bake: bilinear from the texel centres.
        const float u = u0 + 0.5f * k - 0.5f;
        // The output pixel's centre, moved back half a texel so that whole numbers fall on texel
        // centres.
        const float v = v0 + 0.5f * k - 0.5f;
        const int ix = static_cast<int>(std::floor(u));
        const int iy = static_cast<int>(std::floor(v));
        const float fx = u - static_cast<float>(ix);
        const float fy = v - static_cast<float>(iy);
        value = (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
                (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
      }
      out[static_cast<std::size_t>(ty - y0) * static_cast<std::size_t>(stride) +
          static_cast<std::size_t>(tx - x0)] =
          static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
  }
}

}  // namespace render
