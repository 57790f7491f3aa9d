#include "app/windowed/DrawnSprites.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/windowed/MedalIcons.h"

namespace {

using Rgba = DrawnSprites::Rgba;

// Distance inside a regular hexagon with a flat top (positive inside), for a circumradius of `radius`.
float hexagonInside(float x, float y, float radius) {
  const float ax = std::abs(x);
  const float ay = std::abs(y);
  const float apothem = radius * 0.8660254f;
  // The two kinds of edge: the flat top and bottom, and the slanted sides.
  return std::min(apothem - ay, apothem - (ax * 0.8660254f + ay * 0.5f));
}

}  // namespace

DrawnSprites::Rgba DrawnSprites::Over(Rgba under, Rgba top) {
  const float a = top.a + under.a * (1.0f - top.a);
  if (a <= 0.0f) return {0, 0, 0, 0};
  const auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

DrawnSprites::Rgba DrawnSprites::ScrewAt(float x, float y) {
  const float head = hexagonInside(x, y, 0.94f);
  if (head < 0.0f) return {0, 0, 0, 0};
  Rgba c{0.55f, 0.38f, 0.08f, 1.0f};  // the dark rim
  if (head > 0.12f) {
    // The face, lit from the top left.
    const float light = std::clamp(0.85f - 0.25f * (x + y), 0.55f, 1.0f);
    c = {0.98f * light, 0.78f * light, 0.18f * light, 1.0f};
  }
  // The cross slot, with a lighter lower edge where the light catches it.
  const float slot = 0.09f;
  const float arm = 0.5f;
  const bool across = std::abs(y) < slot && std::abs(x) < arm;
  const bool down = std::abs(x) < slot && std::abs(y) < arm;
  if (across || down) c = {0.30f, 0.20f, 0.05f, 1.0f};
  // A glint on the upper left of the face.
  const float gx = x + 0.38f;
  const float gy = y + 0.40f;
  const float glint = 1.0f - std::sqrt(gx * gx + gy * gy) / 0.22f;
  if (glint > 0.0f && head > 0.12f && !(across || down)) c = Over(c, {1.0f, 1.0f, 0.9f, 0.6f * glint});
  return c;
}

std::optional<DrawnSprites::Picture> DrawnSprites::Make(const std::string& name) {
  if (name == "screw") return Screw(kSize);
  return MedalIcons::Make(name);
}

DrawnSprites::Picture DrawnSprites::Screw(int size) {
  return Paint(size, ScrewAt);
}

DrawnSprites::Picture DrawnSprites::Paint(int size, const Shader& shader) {
  Picture p;
  p.width = size;
  p.height = size;
  p.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u, 0);
  constexpr int kSamples = 4;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      std::array<float, 4> sum{};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x =
              ((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / size) * 2.0f - 1.0f;
          const float y =
              ((static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / size) * 2.0f - 1.0f;
          const Rgba c = shader(x, y);
          // Premultiplied while averaging, so the edge does not darken.
          sum[0] += c.r * c.a;
          sum[1] += c.g * c.a;
          sum[2] += c.b * c.a;
          sum[3] += c.a;
        }
      }
      const float n = kSamples * kSamples;
      const float a = sum[3] / n;
      const std::size_t at =
          (static_cast<std::size_t>(py) * static_cast<std::size_t>(size) + static_cast<std::size_t>(px)) * 4u;
      const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      };
      p.rgba[at + 0] = byte(a > 0.0f ? sum[0] / n / a : 0.0f);
      p.rgba[at + 1] = byte(a > 0.0f ? sum[1] / n / a : 0.0f);
      p.rgba[at + 2] = byte(a > 0.0f ? sum[2] / n / a : 0.0f);
      p.rgba[at + 3] = byte(a);
    }
  }
  return p;
}
