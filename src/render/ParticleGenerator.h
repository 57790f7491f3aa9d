#pragma once

#include <cstdint>
#include <span>

#include "render/EffectBurst.h"
#include "render/MeshInstance.h"

namespace render {

/// Turns a burst record into the particles it shows at its age. Stateless and deterministic: the same
/// burst always gives the same particles, on every machine and in any frame order.
class ParticleGenerator {
 public:
  /// No burst ever yields more particles than this.
  static constexpr int kMaxParticles = 48;

  [[nodiscard]] static float lifetime(EffectKind kind) noexcept;
  [[nodiscard]] static int particleCount(EffectKind kind) noexcept;
  /// Writes the live particles of `burst` into `out` (up to its size) and returns how many it wrote.
  static int generate(const EffectBurst& burst, std::span<MeshInstance> out) noexcept;
  /// A repeatable value in [0, 1) from a seed, a particle index and a channel.
  [[nodiscard]] static float hash01(std::uint32_t seed, std::uint32_t index, std::uint32_t channel) noexcept;
};

}  // namespace render
