#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/sound/SoundBank.h"
#include "platform/core/ObjectId.h"
#include "platform/math/Math.h"

namespace platform {
class Engine;
}

/// Watches the game from outside, between frames, and tells which moments of the last frame deserve a
/// sound: the cannon hit, a pick-up taken, a level-up, the boss arriving or beaten, a rocket launched, the
/// game over, a menu button released, a purchase made or refused, health or ammunition running low. It
/// only reads (objects by name, component values, the log's lines, the scenes' own feedback counters),
/// so the game plays exactly as without it.
class GameCues {
 public:
  /// How near the cannon a pick-up must have been when it vanished to count as taken.
  static constexpr float kPickupReach = 2.5f;

  explicit GameCues(platform::Engine& engine);
  ~GameCues();
  GameCues(const GameCues&) = delete;
  GameCues& operator=(const GameCues&) = delete;

  /// Call after each engine frame: the sounds that frame earned, each at most once, in a fixed order.
  [[nodiscard]] std::vector<Sound> afterFrame();

 private:
  class LineSink;
  struct Pickup {
    platform::ObjectId id;
    Sound sound;
    platform::Vector3 position;
  };

  void watchRun(std::vector<Sound>& out);
  void watchMenus(std::vector<Sound>& out);
  void reset();

  platform::Engine& engine_;
  std::unique_ptr<LineSink> sink_;
  int sceneHandle_ = -1;

  platform::ObjectId cannon_;
  platform::Vector3 cannonAt_{0.0f};
  float health_ = 0.0f;
  bool lowHealthSaid_ = false;
  bool lowAmmoSaid_ = false;
  int level_ = 0;
  std::vector<platform::ObjectId> bosses_;
  std::vector<platform::ObjectId> rockets_;
  std::vector<Pickup> pickups_;
  long long dialogClicks_ = 0;
  long long refusals_ = 0;
};
