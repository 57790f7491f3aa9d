/*
 * Computes the particles of an effect directly from the burst's age, so nothing is stepped or kept
 * between frames. The generate method looks up the kind's lifetime and count, rejects a burst that
 * is not alive, and lets the branch for the kind place, size and colour each particle. Random
 * choices are hashes of the burst's seed, the particle's index and a channel number, so a particle
 * keeps its speed and direction while only the age moves on. The helpers supply directions, colour
 * blends and the instance matrix.
 */
#include "render/ParticleGenerator.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "render/Angles.h"

namespace render {
namespace {

// Multiplied by the burst's scale where it is used, as the launch speeds are, so a larger burst
// follows the same arc in the same time, only bigger.
constexpr float kGravity = 9.81f;

struct KindInfo {
  float lifetime;
  int count;
};

// A value outside the enum gets lifetime 0, which makes generate return before it divides by it.
// No count may exceed kMaxParticles; Boom reaches it exactly.
KindInfo info(EffectKind kind) {
  switch (kind) {
    case EffectKind::Muzzle:
      return {0.18f, 14};
    case EffectKind::ScrewSplash:
      return {0.9f, 16};
    case EffectKind::Boom:
      return {1.0f, 48};
  }
  return {0.0f, 0};
}

// The clamp matters to callers that pass more than 1: a muzzle spark can ask for nearly 1.3 late
// in its life and simply stays at the second colour.
glm::vec4 mix(const glm::vec4& a, const glm::vec4& b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// A random direction on the unit sphere from two uniform values.
glm::vec3 sphereDirection(float u, float v) {
  // A uniform height spreads the points evenly, because the area of a band on a sphere depends
  // only on how tall the band is.
  const float z = 2.0f * u - 1.0f;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const float a = kTwoPi * v;
  return {r * std::cos(a), r * std::sin(a), z};
}

// Two unit vectors perpendicular to `forward` and to each other.
void basis(const glm::vec3& forward, glm::vec3& side, glm::vec3& up) {
  // The cross product with a nearly parallel helper would be close to zero and could not be
  // normalised, so a steep direction takes the x axis instead. The caller must pass a unit vector,
  // or the second cross product would not have length 1.
  const glm::vec3 helper = std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  side = glm::normalize(glm::cross(helper, forward));
  up = glm::cross(forward, side);
}

// The matrix scales first, then spins about the particle's own centre, then moves it into place;
// in another order the spin would swing it round the origin.
MeshInstance particle(Shape shape, const glm::vec3& position, float size, const glm::vec4& color,
                      std::uint32_t layers, float spinAngle = 0.0f, const glm::vec3& spinAxis = {0, 1, 0}) {
  MeshInstance m;
  m.shape = shape;
  m.world = glm::translate(glm::mat4(1.0f), position);
  if (spinAngle != 0.0f) m.world = glm::rotate(m.world, spinAngle, spinAxis);
  m.world = glm::scale(m.world, glm::vec3(size));
  m.color = color;
  m.layers = layers;
  return m;
}

}  // namespace

float ParticleGenerator::lifetime(EffectKind kind) noexcept {
  return info(kind).lifetime;
}

int ParticleGenerator::particleCount(EffectKind kind) noexcept {
  return info(kind).count;
}

float ParticleGenerator::hash01(std::uint32_t seed, std::uint32_t index, std::uint32_t channel) noexcept {
  // A small integer mixer (lowbias32); floats are made from the top 24 bits so every platform agrees.
  std::uint32_t x = seed * 0x9E3779B9u ^ (index + 0x7F4A7C15u) * 0x85EBCA6Bu ^ (channel + 1u) * 0xC2B2AE35u;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  // A 24-bit integer fits a float exactly, so the largest result is 16777215 / 16777216 and never
  // rounds up to 1. For x = 0x80000000 the shift leaves 8388608, which gives 0.5.
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

int ParticleGenerator::generate(const EffectBurst& burst, std::span<MeshInstance> out) noexcept {
  const KindInfo kind = info(burst.kind);
  const float t = burst.age;
  // The negated comparisons also reject a NaN age or scale. Past this line life is at least 0 and
  // below 1.
  if (!(t >= 0.0f) || t >= kind.lifetime || !(burst.scale > 0.0f)) return 0;
  const float life = t / kind.lifetime;
  const float s = burst.scale;
  // A short output span drops the highest indices first. For Boom that is the smoke: with 35
  // slots, 30 fireballs and 5 chunks remain.
  const int count = std::min<int>(kind.count, static_cast<int>(out.size()));
  // Within one particle each property needs its own channel; two that shared one would rise and
  // fall together.
  auto r = [&](int i, std::uint32_t channel) {
    return hash01(burst.seed, static_cast<std::uint32_t>(i), channel);
  };
  int written = 0;
  switch (burst.kind) {
    case EffectKind::Muzzle: {
      glm::vec3 forward = burst.direction;
      // A direction of almost no length cannot be normalised, so such a burst fires along +z.
      forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
      glm::vec3 side;
      glm::vec3 up;
      basis(forward, side, up);
      const glm::vec4 hot(1.0f, 0.97f, 0.75f, 1.0f);
      const glm::vec4 cool(1.0f, 0.45f, 0.08f, 1.0f);
      for (int i = 0; i < count; ++i) {
        if (i == 0) {
          // The flash itself: a bright ball at the muzzle that collapses quickly.
          const float size = 0.55f * s * (1.0f - life);
          out[written++] =
              particle(Shape::Ball, burst.position + forward * (0.1f * s), size, hot, burst.layers);
          continue;
        }
        if (i == 1) {
          // A soft glow round it, so the shot reads even when the ball is small on screen.
          glm::vec4 glow = hot;
          glow.a = 0.45f * (1.0f - life);
          out[written++] = particle(Shape::Ball, burst.position + forward * (0.15f * s),
                                    1.1f * s * (1.0f - 0.5f * life), glow, burst.layers);
          continue;
        }
        if (i == 2) {
          // A tongue of flame out of the barrel, long and thin along the shot.
          MeshInstance flame =
              particle(Shape::Ball, burst.position, 1.0f, mix(hot, cool, life), burst.layers);
          const float length = 1.2f * s * (1.0f - life);
          const float width = 0.3f * s * (1.0f - life);
          // Replaces the matrix from particle() to stretch the ball along the shot. With s = 1 and
          // life = 0.5 the length factor is 0.6, the width factor 0.15, and the centre lies 0.27
          // ahead of the burst's position.
          flame.world = glm::mat4(glm::vec4(side * width, 0.0f), glm::vec4(up * width, 0.0f),
                                  glm::vec4(forward * length, 0.0f),
                                  glm::vec4(burst.position + forward * (0.45f * length), 1.0f));
          out[written++] = flame;
          continue;
        }
        // The sideways part is at most 0.35 of the forward part, which keeps the sparks in a cone
        // of about 19 degrees round the shot.
        const float spread = 0.35f * r(i, 0);
        const float around = kTwoPi * r(i, 1);
        const glm::vec3 dir =
            glm::normalize(forward + spread * (std::cos(around) * side + std::sin(around) * up));
        const float speed = (5.0f + 5.0f * r(i, 2)) * s;
        const float size = (0.08f + 0.10f * r(i, 3)) * s * (1.0f - life);
        out[written++] = particle(Shape::Ball, burst.position + dir * (speed * t), size,
                                  mix(hot, cool, life + 0.3f * r(i, 4)), burst.layers);
      }
      break;
    }
    case EffectKind::ScrewSplash: {
      const glm::vec4 steel(0.72f, 0.75f, 0.80f, 1.0f);
      const glm::vec4 brass(0.95f, 0.76f, 0.25f, 1.0f);
      for (int i = 0; i < count; ++i) {
        const float around = kTwoPi * r(i, 0);
        const float outward = (1.0f + 2.0f * r(i, 1)) * s;
        const float upward = (3.0f + 3.0f * r(i, 2)) * s;
        glm::vec3 offset(std::cos(around) * outward * t, upward * t - 0.5f * kGravity * s * t * t,
                         std::sin(around) * outward * t);
        // Stops the fall half a scale below the burst, while the sideways motion goes on. With s =
        // 1 and an upward speed of 3, the height at t = 0.9 would be about -1.27 and becomes -0.5.
        offset.y = std::max(offset.y, -0.5f * s);
        // Full size for three quarters of the life, then a linear shrink to nothing: life 0.875
        // gives 0.5.
        const float fade = life < 0.75f ? 1.0f : 1.0f - (life - 0.75f) / 0.25f;
        const float size = (0.10f + 0.06f * r(i, 3)) * s * fade;
        const glm::vec3 axis = sphereDirection(r(i, 5), r(i, 6));
        const float spin = (6.0f + 10.0f * r(i, 7)) * t;
        out[written++] = particle(Shape::Box, burst.position + offset, size, r(i, 4) < 0.6f ? steel : brass,
                                  burst.layers, spin, axis);
      }
      break;
    }
    case EffectKind::Boom: {
      const glm::vec4 flash(1.0f, 0.92f, 0.55f, 1.0f);
      const glm::vec4 fire(1.0f, 0.42f, 0.06f, 1.0f);
      const glm::vec4 smoke(0.22f, 0.20f, 0.20f, 1.0f);
      const glm::vec4 debris(0.28f, 0.26f, 0.24f, 1.0f);
      // Indices 0 to 29 are fireballs, 30 to 39 debris, and the remaining 8 of the 48 smoke.
      // Raising either number without the count in info() takes particles from the smoke.
      const int fireballs = 30;
      const int chunks = 10;
      for (int i = 0; i < count; ++i) {
        const glm::vec3 dir = sphereDirection(r(i, 0), r(i, 1));
        if (i >= fireballs + chunks) {
          // Smoke: puffs that rise, swell and thin out after the fire.
          const float rise = (1.2f + 1.2f * r(i, 2)) * s * t;
          // The vertical spread is not multiplied by the age, so the puffs start at different
          // heights instead of all at one point.
          const glm::vec3 drift(dir.x * 0.8f * s * t, std::abs(dir.y) * 0.3f * s + rise,
                                dir.z * 0.8f * s * t);
          const float size = (0.5f + 0.4f * r(i, 3)) * s * (0.6f + 1.2f * life);
          glm::vec4 puff = smoke;
          // Fades in over the first fifth of the life and out over the whole of it, so the opacity
          // peaks at life 0.2 with 0.55 * 0.8 = 0.44.
          puff.a = 0.55f * std::min(life / 0.2f, 1.0f) * (1.0f - life);
          out[written++] = particle(Shape::Ball, burst.position + drift, size, puff, burst.layers);
          continue;
        }
        if (i < fireballs) {
          // Fireballs slow down as they spread (drag), swell quickly, then shrink into smoke.
          const float speed = (1.5f + 3.5f * r(i, 2)) * s;
          // The integral of a speed that decays as exp(-3t), so the distance approaches speed / 3
          // and needs no stepping.
          const float travel = speed * (1.0f - std::exp(-3.0f * t)) / 3.0f;
          const glm::vec3 lifted = dir * travel + glm::vec3(0.0f, 0.8f * s * t, 0.0f);
          const float grow = 0.5f + 0.5f * std::min(life / 0.15f, 1.0f);
          const float shrink = life < 0.5f ? 1.0f : 1.0f - (life - 0.5f) / 0.5f;
          const float size = (0.35f + 0.45f * r(i, 3)) * s * grow * shrink;
          // Both blends give pure fire at life 0.35, so the colour does not jump there. Smoke is
          // reached at life 0.85 and held by the clamp in mix().
          const glm::vec4 color =
              life < 0.35f ? mix(flash, fire, life / 0.35f) : mix(fire, smoke, (life - 0.35f) / 0.5f);
          out[written++] = particle(Shape::Ball, burst.position + lifted, size, color, burst.layers);
        } else {
          // Debris: chunks thrown out and up that fall back under gravity.
          const glm::vec3 launch =
              glm::vec3(dir.x, std::abs(dir.y) + 0.6f, dir.z) * ((4.0f + 4.0f * r(i, 2)) * s);
          glm::vec3 offset = launch * t - glm::vec3(0.0f, 0.5f * kGravity * s * t * t, 0.0f);
          offset.y = std::max(offset.y, -0.5f * s);
          const float size = (0.12f + 0.10f * r(i, 3)) * s * (1.0f - life);
          const glm::vec3 axis = sphereDirection(r(i, 5), r(i, 6));
          out[written++] = particle(Shape::Box, burst.position + offset, size, debris, burst.layers,
                                    (4.0f + 8.0f * r(i, 7)) * t, axis);
        }
      }
      break;
    }
  }
  return written;
}

}  // namespace render
