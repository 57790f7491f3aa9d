/*
 * Checks the particles that ParticleGenerator computes for a burst of a given kind, age and seed.
 * generate is called afresh for each moment, so the tests look at motion by comparing buffers made
 * at different ages instead of stepping a simulation. One suite runs the common rules on three
 * kinds of effect, and the later tests check how particular kinds move, scale and fade.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "render/ParticleGenerator.h"

namespace {

using render::EffectBurst;
using render::EffectKind;
using render::MeshInstance;
using render::ParticleGenerator;

using Buffer = std::array<MeshInstance, ParticleGenerator::kMaxParticles>;

// The position is away from the origin, so particles placed without regard to it would show up in
// the offset and distance checks.
EffectBurst burst(EffectKind kind, float age, std::uint32_t seed = 1) {
  EffectBurst b;
  b.kind = kind;
  b.age = age;
  b.seed = seed;
  b.position = {3, 1, 7};
  return b;
}

// glm matrices are stored by column, and the fourth column holds the translation.
glm::vec3 positionOf(const MeshInstance& m) {
  return glm::vec3(m.world[3]);
}

// Averages where the particles are relative to the burst. With no particles the sum stays zero,
// and the division is skipped.
glm::vec3 meanOffset(const Buffer& out, int n, glm::vec3 origin) {
  glm::vec3 sum(0.0f);
  for (int i = 0; i < n; ++i) sum += positionOf(out[static_cast<std::size_t>(i)]) - origin;
  return n > 0 ? sum / static_cast<float>(n) : sum;
}

float meanDistance(const Buffer& out, int n, glm::vec3 origin) {
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) sum += glm::distance(positionOf(out[static_cast<std::size_t>(i)]), origin);
  return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}

// Compares exactly, without a tolerance, because equal input must repeat the same arithmetic. Only
// the first n entries count, as generate fills no more than that.
bool same(const Buffer& a, const Buffer& b, int n) {
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (a[k].world != b[k].world || a[k].color != b[k].color || a[k].shape != b[k].shape) return false;
  }
  return true;
}

class EveryKind : public ::testing::TestWithParam<EffectKind> {};

TEST_P(EveryKind, SameBurstGivesTheSameParticlesAndSeedsDiffer) {
  // Ages are taken as a share of each kind's own lifetime, so the burst is alive whichever kind is
  // under test.
  const float age = ParticleGenerator::lifetime(GetParam()) * 0.4f;
  Buffer a;
  Buffer b;
  Buffer c;
  const int n = ParticleGenerator::generate(burst(GetParam(), age, 5), a);
  ASSERT_GT(n, 0);
  ASSERT_EQ(ParticleGenerator::generate(burst(GetParam(), age, 5), b), n);
  EXPECT_TRUE(same(a, b, n));
  // The number of particles must not depend on the seed; only their placing or look may change.
  ASSERT_EQ(ParticleGenerator::generate(burst(GetParam(), age, 6), c), n);
  EXPECT_FALSE(same(a, c, n));
  for (int i = 0; i < n; ++i) {
    const auto& m = a[static_cast<std::size_t>(i)];
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 4; ++row) ASSERT_TRUE(std::isfinite(m.world[col][row]));
    }
    // The first column's length is the scale along x, so zero would mean a particle squashed to
    // nothing.
    EXPECT_GT(glm::length(glm::vec3(m.world[0])), 0.0f);
    EXPECT_LT(glm::distance(positionOf(m), glm::vec3(3, 1, 7)), 10.0f);
  }
}

TEST_P(EveryKind, NothingOutsideItsLifetime) {
  Buffer out;
  const float life = ParticleGenerator::lifetime(GetParam());
  ASSERT_GT(life, 0.0f);
  // The lifetime is half open: age 0 already has particles, while an age equal to the lifetime has
  // none.
  EXPECT_EQ(ParticleGenerator::generate(burst(GetParam(), life), out), 0);
  EXPECT_EQ(ParticleGenerator::generate(burst(GetParam(), life + 5.0f), out), 0);
  EXPECT_EQ(ParticleGenerator::generate(burst(GetParam(), -0.01f), out), 0);
  // NaN fails every ordering comparison, so a check written only as "too young or too old" would
  // let it through and fill the matrices with NaN.
  EXPECT_EQ(ParticleGenerator::generate(burst(GetParam(), std::nanf("")), out), 0);
  EXPECT_GT(ParticleGenerator::generate(burst(GetParam(), 0.0f), out), 0);
}

TEST_P(EveryKind, IsVisibleFromItsFirstFrame) {
  Buffer out;
  const int n = ParticleGenerator::generate(burst(GetParam(), 0.0f), out);
  float largest = 0.0f;
  for (int i = 0; i < n; ++i)
    largest = std::max(largest, glm::length(glm::vec3(out[static_cast<std::size_t>(i)].world[0])));
  EXPECT_GT(largest, 0.1f);
}

TEST_P(EveryKind, WritesNoMoreThanTheBufferHolds) {
  // A buffer shorter than the burst is filled and no more, and the count returned is what was
  // written, not what the effect would have liked to draw.
  std::array<MeshInstance, 3> small;
  EXPECT_EQ(ParticleGenerator::generate(burst(GetParam(), 0.05f), small), 3);
  Buffer full;
  const int n = ParticleGenerator::generate(burst(GetParam(), 0.05f), full);
  EXPECT_EQ(n, ParticleGenerator::particleCount(GetParam()));
  EXPECT_LE(n, ParticleGenerator::kMaxParticles);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, EveryKind,
                         ::testing::Values(EffectKind::Muzzle, EffectKind::ScrewSplash, EffectKind::Boom));

TEST(ParticleGenerator, MuzzleFlashFliesAlongItsDirection) {
  for (glm::vec3 direction : {glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)}) {
    EffectBurst b = burst(EffectKind::Muzzle, 0.1f);
    // The direction is deliberately not of unit length, so the checks below have to hold for a
    // caller that passes a vector of length 3.
    b.direction = direction * 3.0f;
    Buffer out;
    const int n = ParticleGenerator::generate(b, out);
    const glm::vec3 mean = meanOffset(out, n, b.position);
    EXPECT_GT(glm::dot(mean, direction), 0.3f);
    // Subtracting the forward part of the mean leaves its sideways part. Keeping that under half
    // the forward part holds the mean within about 27 degrees of the direction.
    EXPECT_LT(glm::length(mean - direction * glm::dot(mean, direction)), 0.5f * glm::dot(mean, direction));
  }
}

TEST(ParticleGenerator, BoomSpreadsOutOverTime) {
  Buffer early;
  Buffer late;
  const EffectBurst start = burst(EffectKind::Boom, 0.05f);
  const int a = ParticleGenerator::generate(start, early);
  const int b = ParticleGenerator::generate(burst(EffectKind::Boom, 0.5f), late);
  EXPECT_GT(meanDistance(late, b, start.position), 2.0f * meanDistance(early, a, start.position));
}

TEST(ParticleGenerator, ScrewsRiseThenFall) {
  Buffer rising;
  Buffer falling;
  const EffectBurst b = burst(EffectKind::ScrewSplash, 0.3f);
  const int n = ParticleGenerator::generate(b, rising);
  // The same seed and position are used at a later age, so the two means follow the same screws.
  const int m = ParticleGenerator::generate(burst(EffectKind::ScrewSplash, 0.85f), falling);
  EXPECT_GT(meanOffset(rising, n, b.position).y, 0.5f);
  // The later mean only has to be lower than the earlier one; it need not be below the starting
  // point.
  EXPECT_LT(meanOffset(falling, m, b.position).y, meanOffset(rising, n, b.position).y);
}

TEST(ParticleGenerator, ScaleStretchesSizeAndTravel) {
  EffectBurst small = burst(EffectKind::Boom, 0.3f);
  // A copy keeps the seed and age equal, so the scale is the one difference between the two
  // bursts.
  EffectBurst big = small;
  big.scale = 2.0f;
  Buffer a;
  Buffer b;
  const int n = ParticleGenerator::generate(small, a);
  ASSERT_EQ(ParticleGenerator::generate(big, b), n);
  // Distances are measured from the burst's position, which must itself stay put: a particle 1.5
  // units away has to end up 3 units away.
  EXPECT_NEAR(meanDistance(b, n, big.position), 2.0f * meanDistance(a, n, small.position), 1e-3f);
  // With equal seeds entry 0 is the same particle in both buffers, so its size can be compared
  // directly.
  EXPECT_NEAR(glm::length(glm::vec3(b[0].world[0])), 2.0f * glm::length(glm::vec3(a[0].world[0])), 1e-4f);
}

TEST(ParticleGenerator, HashIsInTheUnitRangeAndSpreadsOut) {
  double sum = 0.0;
  for (std::uint32_t i = 0; i < 10000; ++i) {
    const float h = ParticleGenerator::hash01(42, i, 3);
    ASSERT_GE(h, 0.0f);
    ASSERT_LT(h, 1.0f);
    sum += h;
  }
  // Even values in 0..1 have a mean of 0.5 and a deviation of about 0.29, so the mean of 10000
  // strays by about 0.003. The tolerance of 0.02 is wide for a good hash yet catches a lopsided
  // one.
  EXPECT_NEAR(sum / 10000.0, 0.5, 0.02);
  // Changing just the last argument, or just the first on the next line, has to change the value.
  EXPECT_NE(ParticleGenerator::hash01(1, 2, 3), ParticleGenerator::hash01(1, 2, 4));
  EXPECT_NE(ParticleGenerator::hash01(1, 2, 3), ParticleGenerator::hash01(2, 2, 3));
}

}  // namespace

TEST(ParticleGenerator, BoomSmokeRisesAndThinsOutAndTheMuzzleHasAGlow) {
  // Returns the number of translucent particles, their mean alpha and their mean height above the
  // burst, in that order.
  auto smoke = [](float age) {
    Buffer out;
    const EffectBurst b = burst(EffectKind::Boom, age);
    const int n = ParticleGenerator::generate(b, out);
    float alpha = 0.0f;
    float height = 0.0f;
    int puffs = 0;
    for (int i = 0; i < n; ++i) {
      const MeshInstance& m = out[static_cast<std::size_t>(i)];
      // Alpha tells the smoke from the solid pieces: anything fully opaque is left out of the
      // averages.
      if (m.color.a >= 1.0f) continue;
      alpha += m.color.a;
      height += positionOf(m).y - b.position.y;
      ++puffs;
    }
    // With no puffs the averages are set to zero rather than divided by zero, and the count check
    // below then fails plainly.
    return std::array<float, 3>{static_cast<float>(puffs), puffs ? alpha / puffs : 0.0f,
                                puffs ? height / puffs : 0.0f};
  };
  const auto early = smoke(0.3f);
  const auto late = smoke(0.9f);
  EXPECT_GE(early[0], 6.0f) << "a handful of translucent puffs";
  EXPECT_GT(late[2], early[2]) << "smoke rises";
  EXPECT_LT(late[1], early[1]) << "and thins out before the burst ends";

  Buffer out;
  const int n = ParticleGenerator::generate(burst(EffectKind::Muzzle, 0.02f), out);
  // The search ends at n because the entries after it were not written by generate. One particle
  // with alpha between 0.2 and 1 is enough.
  EXPECT_TRUE(std::any_of(out.begin(), out.begin() + n,
                          [](const MeshInstance& m) { return m.color.a < 1.0f && m.color.a > 0.2f; }));
}
