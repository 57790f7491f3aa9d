// Draws the game's icon, a red cannon firing into a blue sky, and writes it as PNG files:
//   cannon-make-icon SIZE FILE.png [SIZE FILE.png]...
// Every shape is a signed distance in a unit square (y down), sampled 4 x 4 times per pixel for smooth
// edges, so every size is drawn from the shapes themselves rather than scaled from another size.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double s) {
  return {a.x * s, a.y * s};
}
double dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y;
}
double length(Vec a) {
  return std::sqrt(dot(a, a));
}

struct Rgba {
  double r, g, b, a;  // straight alpha, 0..1
};
Rgba hex(unsigned rgb, double a = 1.0) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}
Rgba mix(Rgba a, Rgba b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Paints `top` over `under` (both straight alpha).
Rgba over(Rgba top, Rgba under) {
  const double a = top.a + under.a * (1.0 - top.a);
  if (a <= 0.0) return {0, 0, 0, 0};
  const auto channel = [&](double t, double u) { return (t * top.a + u * under.a * (1.0 - top.a)) / a; };
  return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}

// Signed distances: negative inside.
double circle(Vec p, Vec centre, double radius) {
  return length(p - centre) - radius;
}
double roundBox(Vec p, Vec centre, Vec half, double radius) {
  const Vec q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
  const Vec outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
  return length(outside) + std::min(std::max(q.x, q.y), 0.0) - radius;
}
// A stadium around the segment a..b.
double capsule(Vec p, Vec a, Vec b, double radius) {
  const Vec ab = b - a;
  const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
  return length(p - (a + ab * t)) - radius;
}
// A star of `points` rays; close enough to a true distance near its edge for coverage.
double star(Vec p, Vec centre, double radius, int points) {
  const Vec d = p - centre;
  const double angle = std::atan2(d.y, d.x);
  return length(d) - radius * (0.72 + 0.28 * std::cos(points * angle));
}

constexpr double kPi = 3.14159265358979323846;
constexpr unsigned kInk = 0x1d2533;  // outlines
constexpr double kLine = 0.022;      // outline width

// The barrel leans 32 degrees to the right of straight up, from the turret's centre.
const Vec kPivot{0.47, 0.70};
const Vec kAim{std::sin(32.0 * kPi / 180.0), -std::cos(32.0 * kPi / 180.0)};
const Vec kMuzzle = kPivot + kAim * 0.40;
const Vec kFlash = kPivot + kAim * 0.49;

// One shape with an ink outline: the outline where d < kLine, the fill where d < 0.
Rgba outlined(Rgba under, double d, Rgba fill) {
  if (d < 0.0) return over(fill, under);
  if (d < kLine) return over(hex(kInk), under);
  return under;
}

// The colour of the icon at one point of the unit square.
Rgba sample(Vec p) {
  Rgba c{0, 0, 0, 0};

  // Tile: sky fading into a green hill.
  const double tile = roundBox(p, {0.5, 0.5}, {0.47, 0.47}, 0.19);
  if (tile >= 0.0) return c;
  c = mix(hex(0x7fd6f7), hex(0x2f74cf), (p.y - 0.05) / 0.7);
  const double hill = circle(p, {0.5, 1.62}, 0.86);
  if (hill < 0.0) c = mix(hex(0x6cc24a), hex(0x3b8a34), (p.y - 0.78) / 0.2);
  if (std::fabs(hill) < 0.008) c = mix(c, hex(0x2e6d2a), 0.6);

  // Shadow on the hill.
  const Vec s{(p.x - 0.49) / 0.33, (p.y - 0.885) / 0.05};
  if (dot(s, s) < 1.0) c = over(hex(0x12301a, 0.35), c);

  // Muzzle flash and the ball leaving it.
  const double flash = star(p, kFlash, 0.15, 9);
  if (flash < 0.0) c = over(mix(hex(0xfff3a0), hex(0xff9a1f), (length(p - kFlash)) / 0.15), c);
  const Vec ball = kPivot + kAim * 0.67;
  c = outlined(c, circle(p, ball, 0.045),
               mix(hex(0x59606e), hex(0x2a2f39), length(p - ball + Vec{0.02, 0.02}) / 0.07));

  // Barrel, shaded across its width, with a thicker ring at the muzzle.
  const Vec across{-kAim.y, kAim.x};
  const double side = dot(p - kPivot, across) / 0.085;  // -1..1 across the barrel
  const Rgba steel = mix(hex(0x9aa6b8), hex(0x3a4251), 0.5 + 0.5 * side);
  c = outlined(c, capsule(p, kPivot, kMuzzle, 0.085), steel);
  const double ring = capsule(p, kMuzzle - kAim * 0.025, kMuzzle + kAim * 0.012, 0.108);
  c = outlined(c, ring, mix(hex(0x6c7788), hex(0x262c37), 0.5 + 0.5 * side));

  // Turret: a dome on a wheeled base.
  const double dome = std::max(circle(p, kPivot + Vec{0.02, 0.03}, 0.21), p.y - 0.76);
  const Rgba red = mix(hex(0xff7a52), hex(0xc22a1c), length(p - Vec{0.42, 0.6}) / 0.28);
  c = outlined(c, dome, red);
  if (circle(p, {0.42, 0.63}, 0.055) < 0.0) c = over(hex(0xffffff, 0.35), c);
  const double base = roundBox(p, {0.49, 0.795}, {0.29, 0.05}, 0.045);
  c = outlined(c, base, mix(hex(0x4b5466), hex(0x2b313d), (p.y - 0.75) / 0.1));
  for (double x : {0.32, 0.49, 0.66}) {
    const double wheel = circle(p, {x, 0.80}, 0.028);
    if (wheel < 0.0) c = over(hex(0xffc23a), c);
  }
  return c;
}

std::vector<unsigned char> draw(int size) {
  constexpr int kSub = 4;
  std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          const Vec p{(x + (sx + 0.5) / kSub) / size, (y + (sy + 0.5) / kSub) / size};
          const Rgba c = sample(p);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      unsigned char* out = &pixels[(static_cast<size_t>(y) * size + x) * 4];
      const auto byte = [](double v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
      };
      out[0] = byte(a > 0 ? r / a : 0);
      out[1] = byte(a > 0 ? g / a : 0);
      out[2] = byte(a > 0 ? b / a : 0);
      out[3] = byte(a / (kSub * kSub));
    }
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: cannon-make-icon SIZE FILE.png [SIZE FILE.png]...\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    if (*argv[i] == '\0' || *end != '\0' || size < 16 || size > 1024) {
      std::fprintf(stderr, "cannon-make-icon: '%s' is not a size from 16 to 1024\n", argv[i]);
      return 2;
    }
    const std::filesystem::path file(argv[i + 1]);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const int s = static_cast<int>(size);
    const std::vector<unsigned char> pixels = draw(s);
    if (!stbi_write_png(file.string().c_str(), s, s, 4, pixels.data(), s * 4)) {
      std::fprintf(stderr, "cannon-make-icon: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}
