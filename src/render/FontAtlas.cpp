/*
 * Rasterises glyphs on first use into one shared coverage texture and measures text with them. The
 * constructor picks one of two sources, a baked file or a TrueType font, and the later calls
 * branch on baked_. glyph() looks in the cache, then reserves a spot with place(), draws into it
 * and widens the dirty region for the next upload. When no spot is left full_ is set, and reset()
 * starts the atlas again.
 */
#include "render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "render/BakedGlyphs.h"
#include "render/RenderError.h"

namespace render {
namespace {

constexpr int kWhiteSize = 4;
// Empty texels around each glyph so linear filtering never picks up a neighbour.
constexpr int kPadding = 1;

// Pixel size in the high half, so each size of a code point is cached separately.
std::uint64_t glyphKey(std::uint32_t codepoint, int pixelSize) {
  return (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
}

}  // namespace

FontAtlas::FontAtlas(const std::string& fontPath, int atlasSize)
    : info_(std::make_unique<stbtt_fontinfo>()), size_(std::clamp(atlasSize, 64, 4096)) {
  std::ifstream in(fontPath, std::ios::binary);
  if (!in) throw RenderError("cannot open font file '" + fontPath + "'");
  fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (BakedGlyphs::IsBaked(fontData_)) {
    baked_ = std::make_unique<BakedGlyphs>(fontData_, fontPath);
    // BakedGlyphs keeps its own copy of what it needs. In the TrueType branch the bytes must stay,
    // because stb_truetype reads from them on each later call.
    fontData_.clear();
  } else {
    // An empty file is turned into a failed offset, so stb_truetype is not given an empty buffer.
    const int offset = fontData_.empty() ? -1 : stbtt_GetFontOffsetForIndex(fontData_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info_.get(), fontData_.data(), offset)) {
      throw RenderError("'" + fontPath + "' is not a TrueType font");
    }
  }
  pixels_.assign(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
  reset();
}

// Defined here because the header only forward-declares the types the unique_ptrs delete.
FontAtlas::~FontAtlas() = default;

// Ends the life of every reference glyph() has returned from the cache.
void FontAtlas::reset() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  for (int y = 0; y < kWhiteSize; ++y) {
    for (int x = 0; x < kWhiteSize; ++x) pixels_[static_cast<std::size_t>(y * size_ + x)] = 255;
  }
  glyphs_.clear();
  // The first shelf begins to the right of the white block and is already as tall as it, so no
  // glyph can overwrite it.
  shelfX_ = kWhiteSize + kPadding;
  shelfY_ = 0;
  shelfHeight_ = kWhiteSize;
  full_ = false;
  // The whole texture counts as changed, since old glyphs must vanish from the uploaded copy too.
  dirty_ = {0, 0, size_, size_};
}

glm::vec2 FontAtlas::whiteUv() const noexcept {
  // The middle of the white block, so linear filtering blends white texels only.
  const float c = (kWhiteSize * 0.5f) / static_cast<float>(size_);
  return {c, c};
}

int FontAtlas::clampPixelSize(float pixelSize) noexcept {
  // Written as a negated test so that NaN also lands here. The cap at 10000 below keeps lround's
  // result within int: 12.6 gives 13, 1000 gives 256.
  if (!(pixelSize > 0.0f)) return kMinPixelSize;
  return std::clamp(static_cast<int>(std::lround(std::min(pixelSize, 10000.0f))), kMinPixelSize,
                    kMaxPixelSize);
}

FontMetrics FontAtlas::metrics(int pixelSize) const {
  if (baked_) {
    const int size = clampPixelSize(static_cast<float>(pixelSize));
    return {baked_->ascent(size), baked_->descent(size), baked_->lineGap(size)};
  }
  const float scale = stbtt_ScaleForPixelHeight(info_.get(), static_cast<float>(clampPixelSize(pixelSize)));
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &lineGap);
  return {ascent * scale, descent * scale, lineGap * scale};
}

float FontAtlas::kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const {
  if (baked_) return baked_->kerning(left, right, clampPixelSize(static_cast<float>(pixelSize)));
  const float scale = stbtt_ScaleForPixelHeight(info_.get(), static_cast<float>(clampPixelSize(pixelSize)));
  return scale * static_cast<float>(stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left),
                                                                  static_cast<int>(right)));
}

// Fills shelves left to right, top to bottom. In a 64-texel atlas after reset(), a 20 x 10 glyph
// goes to (5, 0) and moves shelfX_ to 26; a 40-wide one then needs 26 + 41 = 67, so it opens a
// shelf at y = 10 + 1 = 11.
bool FontAtlas::place(int width, int height, int& x, int& y) {
  const int w = width + kPadding;
  const int h = height + kPadding;
  if (w > size_ || h > size_) return false;
  if (shelfX_ + w > size_) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > size_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

void FontAtlas::markDirty(int x, int y, int width, int height) {
  // Zero width stands for nothing changed, so it must not be merged as a box at the origin.
  if (dirty_.width == 0) {
    dirty_ = {x, y, width, height};
    return;
  }
  const int x1 = std::max(dirty_.x + dirty_.width, x + width);
  const int y1 = std::max(dirty_.y + dirty_.height, y + height);
  dirty_.x = std::min(dirty_.x, x);
  dirty_.y = std::min(dirty_.y, y);
  dirty_.width = x1 - dirty_.x;
  dirty_.height = y1 - dirty_.y;
}

const Glyph& FontAtlas::glyph(std::uint32_t codepoint, int pixelSize) {
  // Clamped before the key is built, so out-of-range sizes share the entry of the nearest limit.
  pixelSize = clampPixelSize(static_cast<float>(pixelSize));
  const std::uint64_t key = glyphKey(codepoint, pixelSize);
  if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;

  Glyph g;
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  const BakedGlyphs::Entry* baked = baked_ ? baked_->find(codepoint) : nullptr;
  float scale = 0.0f;
  int index = 0;
  if (baked_) {
    // With no entry, not even a fallback, the glyph keeps a zero box and zero advance.
    if (baked) {
      g.advance = baked->advance * static_cast<float>(pixelSize);
      BakedGlyphs::PixelBox(*baked, pixelSize, x0, y0, x1, y1);
    }
  } else {
    scale = stbtt_ScaleForPixelHeight(info_.get(), static_cast<float>(pixelSize));
    index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), index, &advance, &bearing);
    g.advance = advance * scale;
    stbtt_GetGlyphBitmapBox(info_.get(), index, scale, scale, &x0, &y0, &x1, &y1);
  }
  const int width = x1 - x0;
  const int height = y1 - y0;
  int ax = 0;
  int ay = 0;
  // Glyphs without ink, such as a space, take no atlas room but are still cached for their
  // advance.
  if (width > 0 && height > 0) {
    if (place(width, height, ax, ay)) {
      std::uint8_t* spot = pixels_.data() + static_cast<std::size_t>(ay * size_ + ax);
      if (baked) {
        baked_->draw(*baked, pixelSize, spot, size_);
      } else {
        stbtt_MakeGlyphBitmap(info_.get(), spot, width, height, size_, scale, scale, index);
      }
      markDirty(ax, ay, width, height);
      g.x0 = x0;
      g.y0 = y0;
      g.x1 = x1;
      g.y1 = y1;
      const float inv = 1.0f / static_cast<float>(size_);
      g.u0 = static_cast<float>(ax) * inv;
      g.v0 = static_cast<float>(ay) * inv;
      g.u1 = static_cast<float>(ax + width) * inv;
      g.v1 = static_cast<float>(ay + height) * inv;
    } else {
      // Not cached: once the atlas is reset the glyph gets another chance.
      full_ = true;
      // Returned by reference, so it lives in a member; the next glyph that does not fit
      // overwrites it. Its advance is set, so text keeps its width.
      missing_ = g;
      return missing_;
    }
  }
  // The key holds the code point asked for, so two that fall back to the same baked entry each get
  // their own copy. References into an unordered_map survive later inserts.
  return glyphs_.emplace(key, g).first->second;
}

// Calls glyph() for the advances, so measuring can rasterise and can fill the atlas.
glm::vec2 FontAtlas::measure(std::string_view utf8, int pixelSize) {
  const FontMetrics m = metrics(pixelSize);
  float widest = 0.0f;
  float width = 0.0f;
  int lines = 1;
  std::uint32_t previous = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::uint32_t cp = nextCodepoint(utf8, pos);
    if (cp == '\n') {
      widest = std::max(widest, width);
      width = 0.0f;
      // Zero means no left neighbour, so no kerning is applied across a line break.
      previous = 0;
      ++lines;
      continue;
    }
    if (previous != 0) width += kerning(previous, cp, pixelSize);
    width += glyph(cp, pixelSize).advance;
    previous = cp;
  }
  widest = std::max(widest, width);
  // The last line adds no line gap: ascent 15, descent -5 and gap 2 over three lines give 20 + 2 *
  // 22 = 64. An empty string still has the height of one line.
  return {widest, m.ascent - m.descent + static_cast<float>(lines - 1) * m.lineHeight()};
}

// Needs pos inside the string. It moves pos by at least one byte, so a caller's loop ends.
std::uint32_t FontAtlas::nextCodepoint(std::string_view s, std::size_t& pos) noexcept {
  constexpr std::uint32_t kReplacement = 0xFFFD;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = byte(pos++);
  if (lead < 0x80) return lead;
  int extra = 0;
  std::uint32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return kReplacement;
  }
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed, so it is decoded next as a character of its own.
    if (pos >= s.size() || (byte(pos) & 0xC0) != 0x80) return kReplacement;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (byte(pos++) & 0x3F);
  }
  static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // Rejects values written in more bytes than they need, such as C0 80 for zero, along with
  // surrogates and anything above U+10FFFF.
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

}  // namespace render
