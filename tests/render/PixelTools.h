/*
 * Lets picture tests ask how much of an image has a colour and where it lies, instead of comparing
 * whole pictures. near decides whether one pixel matches; statsWhere walks a rectangle with such a
 * test and gathers a ColorStats, and the statsOf, statsIn and statsNot wrappers only choose the
 * test and the rectangle.
 */
#pragma once

#include <cstdlib>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "render/Image.h"

namespace render_test {

// The flat colours the tests draw with.
inline const glm::vec3 kBlack{0, 0, 0};
inline const glm::vec3 kWhite{1, 1, 1};
inline const glm::vec3 kGrey{0.5f, 0.5f, 0.5f};
inline const glm::vec3 kRed{1, 0, 0};
inline const glm::vec3 kGreen{0, 1, 0};
inline const glm::vec3 kBlue{0, 0, 1};

/// True when every channel of `p` is within `tolerance` (0..255) of the 0..1 colour `c`.
inline bool near(glm::u8vec4 p, glm::vec3 c, int tolerance = 3) {
  // Alpha is not compared. Grey 0.5 becomes 128 (127.5 + 0.5, cut), so 125 to 131 pass at the
  // default tolerance.
  for (int i = 0; i < 3; ++i) {
    if (std::abs(static_cast<int>(p[i]) - static_cast<int>(c[i] * 255.0f + 0.5f)) > tolerance) return false;
  }
  return true;
}

/// Pixels of `image` near colour `c` inside [x0, x1) x [y0, y1), with their bounding box and centroid.
struct ColorStats {
  int count = 0;
  // With no match the minima stay huge and the maxima -1, so a check such as minX > 150 passes on
  // an empty result; test count first.
  int minX = 1 << 30;
  int minY = 1 << 30;
  int maxX = -1;
  int maxY = -1;
  double sumX = 0.0;
  double sumY = 0.0;
  [[nodiscard]] double centerX() const { return count > 0 ? sumX / count : -1.0; }
  [[nodiscard]] double centerY() const { return count > 0 ? sumY / count : -1.0; }
  [[nodiscard]] int width() const { return count > 0 ? maxX - minX + 1 : 0; }
  [[nodiscard]] int height() const { return count > 0 ? maxY - minY + 1 : 0; }
};

template <typename Predicate>
ColorStats statsWhere(const render::Image& image, Predicate matches, int x0 = 0, int y0 = 0, int x1 = -1,
                      int y1 = -1) {
  // A negative end means the image's edge; other bounds are not clamped, so they must lie inside
  // the image.
  if (x1 < 0) x1 = image.width();
  if (y1 < 0) y1 = image.height();
  ColorStats s;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!matches(image.pixel(x, y))) continue;
      ++s.count;
      s.minX = x < s.minX ? x : s.minX;
      s.minY = y < s.minY ? y : s.minY;
      s.maxX = x > s.maxX ? x : s.maxX;
      s.maxY = y > s.maxY ? y : s.maxY;
      s.sumX += x;
      s.sumY += y;
    }
  }
  return s;
}

inline ColorStats statsOf(const render::Image& image, glm::vec3 color, int tolerance = 3) {
  return statsWhere(image, [&](glm::u8vec4 p) { return near(p, color, tolerance); });
}

inline ColorStats statsIn(const render::Image& image, glm::vec3 color, int x0, int y0, int x1, int y1,
                          int tolerance = 3) {
  return statsWhere(
      image, [&](glm::u8vec4 p) { return near(p, color, tolerance); }, x0, y0, x1, y1);
}

inline ColorStats statsNot(const render::Image& image, glm::vec3 background, int tolerance = 3) {
  return statsWhere(image, [&](glm::u8vec4 p) { return !near(p, background, tolerance); });
}

}  // namespace render_test
