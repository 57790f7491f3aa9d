#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

/// How white to draw each object this frame: a short flash on whatever just lost health (enemies, the
/// boss, the cannon), read from their health as the game left it, and a passing glint on screws. Only
/// reads the game's state, so it changes nothing of the game.
class HitFlashes {
 public:
  static constexpr double kFlashSeconds = 0.12;
  /// The player's own cannon flashes longer: its hits are the ones that matter.
  static constexpr double kCannonFlashSeconds = 0.2;

  /// Notes this frame's health of every object that has some; call once per frame before drawing.
  void Update(platform::Engine& engine);
  /// 0 (own colours) to 1 (white).
  [[nodiscard]] float Amount(const platform::GameObject& object) const;

 private:
  struct Seen {
    float health = 0.0f;
    double flashUntil = -1.0;
    double flashLength = kFlashSeconds;
    bool present = false;
  };
  void note(const platform::GameObject& object, float health, double flashLength = kFlashSeconds);

  std::unordered_map<std::uint64_t, Seen> seen_;
  double now_ = 0.0;
};
