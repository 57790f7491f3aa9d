/*
 * Turns the commands of a UiList into triangles, grouped into batches by texture and solid flag.
 * build() hands each command to the method for its shape; these break shapes down to addQuad() and
 * addTriangle(), which call useTexture() and then append vertices and raise the last batch's
 * count, so the batches cover the vertex array in order and without gaps. Plain shapes take their
 * texture coordinate from font_.whiteUv(), which lets small ones share a batch with text.
 */
#include "render/UiMesher.h"

#include <algorithm>
#include <cmath>

#include "render/Angles.h"

namespace render {
namespace {

glm::vec2 onEllipse(glm::vec2 center, glm::vec2 radius, float angle) {
  // Clockwise from the top on a y-down screen.
  return {center.x + radius.x * std::sin(angle), center.y - radius.y * std::cos(angle)};
}

}  // namespace

// Infinity becomes 0 like NaN, not 255. A channel of 0.5 gives 127.5, which rounds to 128.
glm::u8vec4 UiMesher::packColor(const glm::vec4& color) noexcept {
  glm::u8vec4 out;
  for (int i = 0; i < 4; ++i) {
    const float c = std::isfinite(color[i]) ? std::clamp(color[i], 0.0f, 1.0f) : 0.0f;
    out[i] = static_cast<std::uint8_t>(std::lround(c * 255.0f));
  }
  return out;
}

// Replaces the previous result, so vertices() and batches() have to be consumed before the next
// call.
void UiMesher::build(const UiList& list) {
  vertices_.clear();
  batches_.clear();
  for (const UiList::Command& command : list.commands()) {
    if (const auto* rect = std::get_if<UiRect>(&command)) {
      addRect(*rect);
    } else if (const auto* bar = std::get_if<UiBar>(&command)) {
      addBar(*bar);
    } else if (const auto* text = std::get_if<UiList::TextItem>(&command)) {
      addText(list.text(*text), *text);
    } else if (const auto* circle = std::get_if<UiCircle>(&command)) {
      addCircle(*circle);
    } else if (const auto* stick = std::get_if<UiJoystick>(&command)) {
      addJoystick(*stick);
    }
  }
}

// Has to run before the vertices are appended, because a new batch starts at the current vertex
// count. Only the last batch is compared: joining an earlier one with the same texture would
// change the drawing order.
void UiMesher::useTexture(TextureId texture, bool solid) {
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().solid != solid) {
    batches_.push_back({texture, static_cast<int>(vertices_.size()), 0, solid});
  }
}

// Filters nothing, unlike addQuad(): a fully transparent colour still adds three vertices.
void UiMesher::addTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 uv, glm::u8vec4 color,
                           bool solid) {
  useTexture(0, solid);
  vertices_.push_back({a, uv, color});
  vertices_.push_back({b, uv, color});
  vertices_.push_back({c, uv, color});
  batches_.back().count += 3;
}

void UiMesher::addQuad(glm::vec4 box, glm::vec4 uv, glm::u8vec4 color, TextureId texture, bool solid) {
  // Returning before useTexture() keeps an invisible quad from opening an empty batch or splitting
  // a run. Callers rely on this to pass zero-sized pieces.
  if (color.a == 0 || box.z <= 0.0f || box.w <= 0.0f) return;
  useTexture(texture, solid);
  const float x0 = box.x;
  const float y0 = box.y;
  const float x1 = box.x + box.z;
  const float y1 = box.y + box.w;
  const UiVertex corners[4] = {
      {{x0, y0}, {uv.x, uv.y}, color},
      {{x1, y0}, {uv.z, uv.y}, color},
      {{x1, y1}, {uv.z, uv.w}, color},
      {{x0, y1}, {uv.x, uv.w}, color},
  };
  // The corners run clockwise from the top left, and the two triangles share the diagonal from
  // corner 0 to corner 2.
  for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[i]);
  batches_.back().count += 6;
}

// A 100 x 40 box is 4000 pixels, under the limit of 4096, so it stays in the atlas run; a 64 x 64
// box is just large enough to be solid.
void UiMesher::addSolidQuad(glm::vec4 box, glm::u8vec4 color) {
  const glm::vec2 white = font_.whiteUv();
  addQuad(box, {white.x, white.y, white.x, white.y}, color, 0, box.z * box.w >= kSolidRunArea);
}

void UiMesher::addRoundedRect(glm::vec4 box, float radius, glm::u8vec4 color) {
  if (color.a == 0 || box.z <= 0.0f || box.w <= 0.0f) return;
  // A 40 x 10 box with radius 8 gets r = 5. Its side quads then have no height and addQuad() drops
  // them, leaving a pill shape.
  const float r = std::min(radius, 0.5f * std::min(box.z, box.w));
  if (!(r > 0.5f)) {
    addSolidQuad(box, color);
    return;
  }
  // Decided once from the whole box and passed to each piece, so that the small corner triangles
  // do not split the batch.
  const bool solid = box.z * box.w >= kSolidRunArea;
  // A cross of three quads, then a fan in each corner.
  const glm::vec2 white = font_.whiteUv();
  const glm::vec4 uv{white.x, white.y, white.x, white.y};
  // The middle quad has the full height and the side quads only fill between the corners. The
  // pieces do not overlap, so a translucent colour is blended once.
  addQuad({box.x + r, box.y, box.z - 2.0f * r, box.w}, uv, color, 0, solid);
  addQuad({box.x, box.y + r, r, box.w - 2.0f * r}, uv, color, 0, solid);
  addQuad({box.x + box.z - r, box.y + r, r, box.w - 2.0f * r}, uv, color, 0, solid);
  const glm::vec2 centres[4] = {{box.x + r, box.y + r},
                                {box.x + box.z - r, box.y + r},
                                {box.x + box.z - r, box.y + box.w - r},
                                {box.x + r, box.y + box.w - r}};
  // Angles clockwise on screen from the left: top-left corner spans pi..1.5pi, and so on round.
  for (int c = 0; c < 4; ++c) {
    // These angles are for plain cos and sin, not the from-the-top angles of onEllipse(). For c =
    // 1 the arc runs from 1.5 pi, the top of the top-right corner, to 2 pi, its right end.
    const float start = kPi + static_cast<float>(c) * kPi * 0.5f;
    for (int i = 0; i < kCornerSegments; ++i) {
      const float a0 = start + kPi * 0.5f * static_cast<float>(i) / kCornerSegments;
      const float a1 = start + kPi * 0.5f * static_cast<float>(i + 1) / kCornerSegments;
      addTriangle(centres[c], centres[c] + r * glm::vec2(std::cos(a0), std::sin(a0)),
                  centres[c] + r * glm::vec2(std::cos(a1), std::sin(a1)), white, color, solid);
    }
  }
}

// A textured rect ignores its radius, and an untextured one ignores its uv.
void UiMesher::addRect(const UiRect& rect) {
  const glm::u8vec4 color = packColor(rect.color);
  if (rect.texture == 0 && rect.radius > 0.0f) {
    addRoundedRect(rect.rect, rect.radius, color);
  } else if (rect.texture == 0) {
    addSolidQuad(rect.rect, color);
  } else {
    addQuad(rect.rect, rect.uv, color, rect.texture);
  }
}

void UiMesher::addBar(const UiBar& bar) {
  // A fill that is NaN or infinite counts as empty.
  const float fill = std::isfinite(bar.fill) ? std::clamp(bar.fill, 0.0f, 1.0f) : 0.0f;
  const glm::u8vec4 color = packColor(bar.color);
  const glm::u8vec4 background = packColor(bar.background);
  const glm::vec4 r = bar.rect;
  switch (bar.mode) {
    case BarFill::Horizontal: {
      const float filled = r.z * fill;
      // In a bar 200 wide with fill 0.25 the split is at x + 50, or at x + 150 when reversed.
      // Background and fill meet there without overlapping, so a translucent fill does not show
      // the background through it.
      const float split = bar.reverse ? r.x + r.z - filled : r.x + filled;
      const glm::vec4 left{r.x, r.y, split - r.x, r.w};
      const glm::vec4 right{split, r.y, r.x + r.z - split, r.w};
      addSolidQuad(bar.reverse ? left : right, background);
      addSolidQuad(bar.reverse ? right : left, color);
      break;
    }
    case BarFill::Vertical: {
      const float filled = r.w * fill;
      // With y growing downwards, filling from the bottom means subtracting from the lower edge.
      const float split = bar.reverse ? r.y + filled : r.y + r.w - filled;
      const glm::vec4 top{r.x, r.y, r.z, split - r.y};
      const glm::vec4 bottom{r.x, split, r.z, r.y + r.w - split};
      addSolidQuad(bar.reverse ? bottom : top, background);
      addSolidQuad(bar.reverse ? top : bottom, color);
      break;
    }
    case BarFill::Radial360: {
      const glm::vec2 center{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
      const glm::vec2 radius{r.z * 0.5f, r.w * 0.5f};
      const float inner = std::clamp(bar.innerRadius, 0.0f, 0.999f);
      const float start = std::isfinite(bar.radialStart) ? bar.radialStart : 0.0f;
      // The fill covers start to end and the background carries on from end to full in the same
      // direction. With start 0 and fill 0.25, the fill takes the first quarter turn and the
      // background the other three.
      const float end = start + (bar.reverse ? -kTwoPi : kTwoPi) * fill;
      const float full = start + (bar.reverse ? -kTwoPi : kTwoPi);
      if (background.a != 0 && fill < 1.0f) addSector(center, radius, inner, end, full, background);
      if (fill > 0.0f) addSector(center, radius, inner, start, end, color);
      break;
    }
  }
}

void UiMesher::addCircle(const UiCircle& circle) {
  // Written as a negation so that a NaN radius is rejected too.
  if (!(circle.radius > 0.0f)) return;
  // A circle's innerRadius is in pixels, while addSector() wants a fraction: 40 inside a radius of
  // 50 becomes 0.8. The cap keeps a thin ring even when the hole is as large as the disc.
  const float inner = circle.innerRadius > 0.0f ? std::min(circle.innerRadius / circle.radius, 0.999f) : 0.0f;
  addSector(circle.center, {circle.radius, circle.radius}, inner, 0.0f, kTwoPi, packColor(circle.color));
}

void UiMesher::addJoystick(const UiJoystick& stick) {
  const float r = stick.baseRadius;
  const float k = stick.knobRadius;
  if (!(r > 0.0f) || !(k > 0.0f)) return;
  const glm::vec4 base = stick.baseColor;
  // The rim and the marks stand out from the base: light on a dark base, dark on a light one.
  const float light = 0.2126f * base.r + 0.7152f * base.g + 0.0722f * base.b;
  // The default white base has light = 1 and alpha 0.35, so its marks are dark with alpha 0.525.
  const glm::vec4 mark = light < 0.5f ? glm::vec4(1.0f, 1.0f, 1.0f, std::min(1.0f, base.a * 1.8f + 0.1f))
                                      : glm::vec4(0.1f, 0.1f, 0.12f, std::min(1.0f, base.a * 1.5f));
  const glm::u8vec4 markColor = packColor(mark);
  const glm::vec2 uv = font_.whiteUv();
  addCircle({stick.center, r, base});
  addCircle({stick.center, r, mark, r * 0.93f});
  // An arrowhead for each way the stick goes, inside the rim.
  for (int i = 0; i < 4; ++i) {
    const float a = kPi * 0.5f * static_cast<float>(i);
    // The first direction is (0, -1), up on the screen, with side (1, 0); the others follow
    // clockwise.
    const glm::vec2 out(std::sin(a), -std::cos(a));
    const glm::vec2 side(-out.y, out.x);
    const glm::vec2 tip = stick.center + out * (r * 0.86f);
    const glm::vec2 back = stick.center + out * (r * 0.74f);
    addTriangle(tip, back + side * (r * 0.09f), back - side * (r * 0.09f), uv, markColor, false);
  }
  // Screen y grows downwards, so "up" on the stick moves the knob towards smaller y.
  const glm::vec2 knob = stick.center + glm::vec2(stick.axes.x, -stick.axes.y) * r;
  const glm::vec4 dark(0.12f, 0.13f, 0.16f, 1.0f);
  // Order matters from here on, as later shapes paint over earlier ones: socket, shaft, the knob's
  // shadow, its face, then its darker edge.
  addCircle({stick.center, k * 0.34f, dark});
  const glm::vec2 along = knob - stick.center;
  const float reach = std::sqrt(along.x * along.x + along.y * along.y);
  // Also guards the division by reach, which is zero when the stick is centred.
  if (reach > 1.0f) {
    // The shaft, narrow at the socket and wider under the knob.
    const glm::vec2 across = glm::vec2(-along.y, along.x) / reach;
    const glm::u8vec4 shaft = packColor(dark);
    const glm::vec2 a0 = stick.center + across * (k * 0.2f);
    const glm::vec2 a1 = stick.center - across * (k * 0.2f);
    const glm::vec2 b0 = knob + across * (k * 0.34f);
    const glm::vec2 b1 = knob - across * (k * 0.34f);
    addTriangle(a0, b0, b1, uv, shaft, false);
    addTriangle(a0, b1, a1, uv, shaft, false);
  }
  const glm::vec4 face = stick.knobColor;
  addCircle({knob + glm::vec2(0.0f, k * 0.16f), k, {0.0f, 0.0f, 0.0f, 0.3f * face.a}});
  addCircle({knob, k, face});
  addCircle({knob, k, {face.r * 0.7f, face.g * 0.7f, face.b * 0.72f, face.a}, k * 0.88f});
}

// The sweep may run either way: a `to` below `from` gives a negative span and goes anticlockwise,
// as reversed bars need.
void UiMesher::addSector(glm::vec2 center, glm::vec2 radius, float inner, float from, float to,
                         glm::u8vec4 color) {
  if (color.a == 0 || radius.x <= 0.0f || radius.y <= 0.0f || from == to) return;
  const float span = to - from;
  const int steps =
      std::max(1, static_cast<int>(std::ceil(std::abs(span) / kTwoPi * kCircleSegments - 1e-4f)));
  const glm::vec2 uv = font_.whiteUv();
  // The area tested is the bounding box of the whole ellipse, so a thin slice of a large disc is
  // solid too.
  const bool solid = 4.0f * radius.x * radius.y >= kSolidRunArea;
  for (int i = 0; i < steps; ++i) {
    const float a0 = from + span * static_cast<float>(i) / static_cast<float>(steps);
    // The same formula gives this step's end and the next step's start, so neighbouring pieces
    // meet without cracks.
    const float a1 = from + span * static_cast<float>(i + 1) / static_cast<float>(steps);
    const glm::vec2 o0 = onEllipse(center, radius, a0);
    const glm::vec2 o1 = onEllipse(center, radius, a1);
    if (inner <= 0.0f) {
      addTriangle(center, o0, o1, uv, color, solid);
    } else {
      const glm::vec2 i0 = onEllipse(center, radius * inner, a0);
      const glm::vec2 i1 = onEllipse(center, radius * inner, a1);
      addTriangle(i0, o0, o1, uv, color, solid);
      addTriangle(i0, o1, i1, uv, color, solid);
    }
  }
}

// Has to add up kerning and advances just as addText() moves its pen, or centred and right-aligned
// lines will be off. The loop has no step of its own: nextCodepoint() moves pos.
float UiMesher::lineWidth(std::string_view line, int pixelSize) {
  float width = 0.0f;
  std::uint32_t previous = 0;
  for (std::size_t pos = 0; pos < line.size();) {
    const std::uint32_t cp = FontAtlas::nextCodepoint(line, pos);
    if (previous != 0) width += font_.kerning(previous, cp, pixelSize);
    width += font_.glyph(cp, pixelSize).advance;
    previous = cp;
  }
  return width;
}

void UiMesher::addText(std::string_view text, const UiList::TextItem& item) {
  const glm::u8vec4 color = packColor(item.color);
  if (text.empty() || color.a == 0) return;
  const int size = FontAtlas::clampPixelSize(item.pixelSize);
  const FontMetrics metrics = font_.metrics(size);
  // A trailing '\n' counts as one more, empty line, which shifts middle and bottom aligned text
  // up.
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  // Three lines take one ascent-to-descent height plus two line heights.
  const float blockHeight =
      metrics.ascent - metrics.descent + static_cast<float>(lines - 1) * metrics.lineHeight();
  const glm::vec4 r = item.rect;
  float top = r.y;
  if (item.valign == VAlign::Middle) top = r.y + (r.w - blockHeight) * 0.5f;
  if (item.valign == VAlign::Bottom) top = r.y + r.w - blockHeight;

  std::size_t lineStart = 0;
  for (int line = 0; line < lines; ++line) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view content = text.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;

    float pen = r.x;
    if (item.align != Align::Left) {
      const float width = lineWidth(content, size);
      // A line wider than the rect is not clipped: centred it sticks out equally on both sides,
      // right-aligned only on the left.
      pen = item.align == Align::Center ? r.x + (r.z - width) * 0.5f : r.x + r.z - width;
    }
    // Whole-pixel baseline and glyph origins keep the 1:1 atlas texels sharp.
    const float baseline = std::round(top + metrics.ascent + static_cast<float>(line) * metrics.lineHeight());
    std::uint32_t previous = 0;
    for (std::size_t pos = 0; pos < content.size();) {
      const std::uint32_t cp = FontAtlas::nextCodepoint(content, pos);
      if (previous != 0) pen += font_.kerning(previous, cp, size);
      const Glyph& g = font_.glyph(cp, size);
      // A glyph without an area, such as a space, adds no quad but still moves the pen.
      if (g.x1 > g.x0 && g.y1 > g.y0) {
        // Only the drawn position is rounded, and the pen keeps its fraction so errors do not pile
        // up: advances of 7.4 from 0 draw at 0, 7, 15 and 22.
        const float x = std::round(pen) + static_cast<float>(g.x0);
        const float y = baseline + static_cast<float>(g.y0);
        addQuad({x, y, static_cast<float>(g.x1 - g.x0), static_cast<float>(g.y1 - g.y0)},
                {g.u0, g.v0, g.u1, g.v1}, color, 0);
      }
      pen += g.advance;
      previous = cp;
    }
  }
}

}  // namespace render
