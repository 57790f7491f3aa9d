#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace render {

enum class EffectKind : std::uint8_t { Muzzle, ScrewSplash, Boom };

/// A particle burst described by what it is and how old it is. The renderer derives every particle from
/// these fields alone, so the caller only keeps this record alive and ages it.
struct EffectBurst {
  EffectKind kind = EffectKind::Boom;
  glm::vec3 position{0.0f};
  /// Seconds since the burst started; nothing is drawn once it is past the kind's lifetime.
  float age = 0.0f;
  /// Different seeds give different (but repeatable) particle patterns.
  std::uint32_t seed = 0;
  /// Muzzle flashes fly along this world direction; the other kinds ignore it.
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  /// Multiplies particle sizes and travel distances.
  float scale = 1.0f;
  std::uint32_t layers = 1;

  friend bool operator==(const EffectBurst&, const EffectBurst&) = default;
};

}  // namespace render
