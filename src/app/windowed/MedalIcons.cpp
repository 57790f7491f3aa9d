/*
 * Computes a medal's picture one point at a time. A name is turned into a medal id, and the
 * painter then asks for the colour at many points, each settled from the outside in: ribbon, gold
 * rim, face, emblem. The emblem shapes work in a square of their own with v growing downwards, and
 * answer either inside or outside, or a colour whose alpha is zero where they draw nothing.
 * Nothing is kept between points, so their order does not matter.
 */
#include "app/windowed/MedalIcons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Id = MedalList::Id;
using Rgba = DrawnSprites::Rgba;

constexpr float kPi = std::numbers::pi_v<float>;
// The face's centre and size, below the ribbon.
constexpr float kCenterY = 0.16f;
// The disc reaches down to 0.16 + 0.82 = 0.98, just inside the picture's edge at 1.
constexpr float kDisc = 0.82f;
constexpr float kFace = 0.68f;
// The emblem's scale: its shapes are drawn in -1..1 and fill most of the face.
constexpr float kEmblem = 0.46f;

constexpr Rgba kNone{0, 0, 0, 0};
constexpr Rgba kMark{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Rgba kMarkDark{0.25f, 0.18f, 0.10f, 1.0f};

float length(float x, float y) {
  return std::sqrt(x * x + y * y);
}

// Distance from (x, y) to the segment a-b.
float segment(float x, float y, float ax, float ay, float bx, float by) {
  const float px = x - ax;
  const float py = y - ay;
  const float dx = bx - ax;
  const float dy = by - ay;
  // t is the nearest point's place along a-b, held to 0..1 so that strokes get round ends. The two
  // ends must differ, or this divides by zero.
  const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return length(px - t * dx, py - t * dy);
}

bool star(float u, float v, int points, float outer, float inner) {
  const float r = length(u, v);
  if (r > outer) return false;
  const float seg = 2.0f * kPi / static_cast<float>(points);
  // The quarter turn puts angle 0, and with it a tip, straight up.
  float a = std::atan2(v, u) + kPi / 2.0f;
  // fmod keeps the sign of its argument, so two whole turns are added to make it positive; a then
  // runs 0..1 from one tip to the next.
  a = std::fmod(a + 4.0f * kPi, seg) / seg;
  const float tip = std::abs(a - 0.5f) * 2.0f;
  // The limit is outer at a tip and inner midway between tips, and squaring bends the sides
  // inwards: for 0.95 and 0.42, tip = 0.5 gives 0.42 + 0.53 * 0.25 = 0.55.
  return r <= inner + (outer - inner) * tip * tip;
}

bool chevrons(float u, float v) {
  if (std::abs(u) > 0.8f) return false;
  for (const float top : {-0.75f, -0.2f, 0.35f}) {
    // v grows downwards, so arms that drop as |u| rises make each chevron point up.
    if (std::abs(v - (top + std::abs(u) * 0.55f)) < 0.14f) return true;
  }
  return false;
}

Rgba clock(float u, float v) {
  const float r = length(u, v);
  if (r > 0.95f) return kNone;
  if (r > 0.78f) return kMark;
  // The hands come before the dial, which would otherwise cover them.
  if (segment(u, v, 0, 0, 0, -0.6f) < 0.09f || segment(u, v, 0, 0, 0.45f, 0.1f) < 0.09f) return kMarkDark;
  if (r < 0.78f) return {0.97f, 0.95f, 0.90f, 1.0f};
  return kNone;
}

bool gem(float u, float v) {
  // A cut stone: a flat crown over a pointed base.
  if (v < -0.35f) return v > -0.75f && std::abs(u) < 0.55f + (v + 0.75f) * 0.6f;
  // Starts at the crown's lower half-width, 0.55 + 0.4 * 0.6 = 0.79, so the two parts join, and
  // closes to a point at v = 0.95.
  return std::abs(u) < 0.79f * (1.0f - (v + 0.35f) / 1.3f);
}

bool shield(float u, float v) {
  if (v < -0.85f || std::abs(u) > 0.75f) return false;
  if (v < 0.05f) return true;
  // Narrows to nothing at v = 1; further down, max keeps the root from a negative number.
  return std::abs(u) < 0.75f * std::sqrt(std::max(0.0f, 1.0f - (v - 0.05f) / 0.95f));
}

bool heart(float u, float v) {
  const float x = u * 1.25f;
  // The curve has y upwards, so v is flipped; the 0.3 moves its centre down to v = 0.24.
  const float y = -v * 1.25f + 0.3f;
  const float k = x * x + y * y - 1.0f;
  return k * k * k - x * x * y * y * y <= 0.0f;
}

bool plane(float u, float v) {
  if (segment(u, v, 0, -0.9f, 0, 0.85f) < 0.15f) return true;
  if (std::abs(u) < 0.95f && std::abs(v - (-0.05f + std::abs(u) * 0.35f)) < 0.15f) return true;
  return std::abs(u) < 0.42f && std::abs(v - (0.72f + std::abs(u) * 0.2f)) < 0.1f;
}

bool target(float u, float v) {
  const float r = length(u, v);
  if ((r > 0.55f && r < 0.75f) || r < 0.16f) return true;
  const bool upright = std::abs(u) < 0.08f && std::abs(v) > 0.3f && std::abs(v) < 0.98f;
  const bool across = std::abs(v) < 0.08f && std::abs(u) > 0.3f && std::abs(u) < 0.98f;
  return upright || across;
}

Rgba calendar(float u, float v) {
  if (std::abs(u) > 0.85f || v < -0.8f || v > 0.85f) return kNone;
  if (v < -0.4f) return {0.85f, 0.20f, 0.18f, 1.0f};
  // Seven days: four and three.
  for (int d = 0; d < 7; ++d) {
    // Columns are 0.36 apart, from -0.54 to 0.54 in the upper row and -0.36 to 0.36 in the lower,
    // so both rows are centred.
    const float cx =
        d < 4 ? -0.54f + 0.36f * static_cast<float>(d) : -0.36f + 0.36f * static_cast<float>(d - 4);
    const float cy = d < 4 ? -0.05f : 0.45f;
    if (length(u - cx, v - cy) < 0.12f) return kMarkDark;
  }
  return kMark;
}

bool wrench(float u, float v) {
  if (segment(u, v, -0.6f, 0.65f, 0.15f, -0.1f) < 0.16f) return true;
  const float hx = u - 0.35f;
  const float hy = v + 0.3f;
  const float r = length(hx, hy);
  if (r > 0.5f || r < 0.2f) return false;
  // The jaw's opening faces up and right.
  const float along = (hx - hy) * 0.7071f;
  // The ring is cut only where along is positive, on the opening's side; side measures across it,
  // so the gap is 0.4 wide.
  const float side = (hx + hy) * 0.7071f;
  return !(along > 0.0f && std::abs(side) < 0.2f);
}

// The emblem's colour at (u, v) in its own -1..1 square; no colour where it has none.
Rgba emblem(Id id, float u, float v) {
  const auto mark = [](bool in) { return in ? kMark : kNone; };
  switch (id) {
    case Id::FirstBoss:
      return mark(star(u, v, 5, 0.95f, 0.42f));
    case Id::ThreeBosses:
      // Multiplying by 2.2 shrinks each star to a radius of 0.95 / 2.2 = 0.43; the offsets place
      // them, the middle one higher.
      return mark(star((u + 0.55f) * 2.2f, (v - 0.2f) * 2.2f, 5, 0.95f, 0.42f) ||
                  star(u * 2.2f, (v + 0.35f) * 2.2f, 5, 0.95f, 0.42f) ||
                  star((u - 0.55f) * 2.2f, (v - 0.2f) * 2.2f, 5, 0.95f, 0.42f));
    case Id::Level9:
      return mark(chevrons(u, v));
    case Id::TenMinutes:
      return clock(u, v);
    case Id::Screws50:
      return DrawnSprites::ScrewAt(u, v);
    case Id::Points1000:
      return gem(u, v) ? Rgba{0.75f, 0.95f, 1.0f, 1.0f} : kNone;
    case Id::FlawlessBoss:
      if (!shield(u, v)) return kNone;
      return std::abs(u) < 0.12f || std::abs(v + 0.2f) < 0.12f ? Rgba{0.85f, 0.20f, 0.18f, 1.0f} : kMark;
    case Id::Untouchable:
      return heart(u, v) ? Rgba{0.95f, 0.25f, 0.32f, 1.0f} : kNone;
    case Id::Ace:
      return mark(plane(u, v));
    case Id::Veteran:
      return mark(target(u, v));
    case Id::DailyWeek:
      return calendar(u, v);
    case Id::FullWorkshop:
      return mark(wrench(u, v));
  }
  // An id without a case above gets no emblem, and its face stays plain.
  return kNone;
}

// Each medal's face, so they tell apart at a glance.
Rgba faceOf(Id id) {
  switch (id) {
    case Id::FirstBoss:
      return {0.55f, 0.20f, 0.62f, 1.0f};
    case Id::ThreeBosses:
      return {0.35f, 0.10f, 0.40f, 1.0f};
    case Id::Level9:
      return {0.18f, 0.45f, 0.85f, 1.0f};
    case Id::TenMinutes:
      return {0.15f, 0.55f, 0.55f, 1.0f};
    case Id::Screws50:
      return {0.40f, 0.28f, 0.14f, 1.0f};
    case Id::Points1000:
      return {0.10f, 0.25f, 0.55f, 1.0f};
    case Id::FlawlessBoss:
      return {0.20f, 0.50f, 0.30f, 1.0f};
    case Id::Untouchable:
      return {0.95f, 0.90f, 0.85f, 1.0f};
    case Id::Ace:
      return {0.30f, 0.55f, 0.85f, 1.0f};
    case Id::Veteran:
      return {0.70f, 0.20f, 0.16f, 1.0f};
    case Id::DailyWeek:
      return {0.25f, 0.35f, 0.50f, 1.0f};
    case Id::FullWorkshop:
      return {0.85f, 0.50f, 0.12f, 1.0f};
  }
  return {0.5f, 0.5f, 0.5f, 1.0f};
}

Rgba ribbon(float x, float y) {
  // Two bands from the top edge down behind the disc, red and blue.
  if (y > kCenterY || y < -1.0f) return kNone;
  const float t = (y + 1.0f) / (kCenterY + 1.0f);
  // From the top edge to the disc's centre the red band's middle moves from -0.62 to -0.20. Blue
  // mirrors it, so the bands, 0.2 to each side, just meet at the end.
  const float left = -0.62f + 0.42f * t;
  if (std::abs(x - left) < 0.2f) return {0.80f, 0.16f, 0.14f, 1.0f};
  if (std::abs(x + left) < 0.2f) return {0.18f, 0.35f, 0.75f, 1.0f};
  return kNone;
}

}  // namespace

DrawnSprites::Rgba MedalIcons::At(Id id, float x, float y) {
  const float dy = y - kCenterY;
  const float r = length(x, dy);
  Rgba c = ribbon(x, y);
  if (r > kDisc) return c;
  // The gold rim, lit from the top left.
  const float light = std::clamp(0.9f - 0.3f * (x + dy), 0.6f, 1.1f);
  if (r > kFace)
    return DrawnSprites::Over(c, {std::min(1.0f, 0.98f * light), 0.76f * light, 0.2f * light, 1.0f});
  const Rgba face = faceOf(id);
  const float shade = std::clamp(1.05f - 0.25f * (x + dy), 0.75f, 1.15f);
  c = {std::min(1.0f, face.r * shade), std::min(1.0f, face.g * shade), std::min(1.0f, face.b * shade), 1.0f};
  // A thin dark ring inside the rim.
  if (r > kFace - 0.04f) c = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.0f};
  // Dividing by the scale maps x = 0.23 to u = 0.5. At the face's edge u reaches 0.68 / 0.46 =
  // 1.48, so each shape must bound itself and not count on -1..1.
  const Rgba mark = emblem(id, x / kEmblem, dy / kEmblem);
  return mark.a > 0.0f ? DrawnSprites::Over(c, mark) : c;
}

std::optional<DrawnSprites::Picture> MedalIcons::Make(const std::string& name) {
  constexpr std::string_view kPrefix = "medal-";
  if (name.rfind(kPrefix, 0) != 0) return std::nullopt;
  const std::optional<Id> id = MedalList::FromKey(std::string_view(name).substr(kPrefix.size()));
  if (!id) return std::nullopt;
  // Capturing id by reference is enough, since Paint takes all its samples before it returns.
  return DrawnSprites::Paint(kSize, [&](float x, float y) { return At(*id, x, y); });
}
