#pragma once

#include <string>
#include <vector>

#include "app/controls/GameControls.h"
#include "platform/core/FindKey.h"
#include "platform/core/ObjectId.h"
#include "platform/math/Math.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

/// A built-in player. It looks at what is on the screen (the objects on the track, the labels and bars)
/// and acts only through GameControls, as a person would: taps "Jugar" at the title and after a game over,
/// steers the on-screen joystick to dodge shots and enemies and to pick things up, and taps the fire button
/// when a target is lined up and the reload shade has cleared. RunRecorder keeps the record of its runs.
class Autoplay {
 public:
  Autoplay(platform::Engine& engine, GameControls& controls);

  /// Looks and acts; call once before each frame, after GameControls::beginFrame.
  void beforeFrame();

  /// One kind of thing on the track and how the player weighs it; Autoplay.cpp has the table.
  struct Kind;

 private:
  /// Something on the track, as seen this frame.
  struct Seen {
    const Kind* kind;
    platform::Vector3 position;
    platform::Vector3 velocity;
  };
  /// A thing the cannon comes level with soon: where it will be at five moments while they are level,
  /// and what meeting it is worth, worked out once for every lane weighed.
  struct Meeting {
    static constexpr int kMoments = 5;
    float side[kMoments];  // how far across the stick can take the cannon by then
    float x[kMoments];     // where the thing is then
    float reach;
    bool damage;
    float full;  // what meeting it squarely is worth (negative: damage)
    float near;  // damage: the cost of a close miss, scaled by how close
  };
  /// Where a shot fired now would meet a thing worth shooting, and what that is worth.
  struct Target {
    float x;
    float reach;
    float worth;
  };

  void menus(const std::string& scene);
  void play(platform::GameObject& cannon);
  void look(const platform::GameObject& cannon);
  [[nodiscard]] float chooseLane(const platform::Vector3& cannon, float ammo, float health);
  [[nodiscard]] static Meeting meeting(float first, float last, float x, float vx, bool strafes, float reach,
                                       float worth);
  [[nodiscard]] bool shouldFire(const platform::Vector3& cannon, float ammo) const;
  void steer(float cannonX, float lane);
  void stopSteering();
  [[nodiscard]] float uiFill(const platform::FindKey& name) const;
  [[nodiscard]] int labelNumber(const platform::FindKey& name) const;
  [[nodiscard]] double now() const;

  platform::Engine& engine_;
  GameControls& controls_;
  // What it looks for every frame, found by key rather than by name.
  struct Keys {
    platform::FindKey cannon;
    platform::FindKey pauseMenu;
    platform::FindKey gameOverMenu;
    platform::FindKey ammoLabel;
    platform::FindKey healthBarFill;
    platform::FindKey reloadShade;
  } keys_;
  /// Where an object was when last looked at.
  struct Sighting {
    std::uint64_t sequence;
    platform::ObjectId id;
    platform::Vector3 position;
  };
  [[nodiscard]] const Sighting* lastSighting(const platform::GameObject& o) const;

  // Kept between frames so that looking allocates nothing once they have grown.
  std::vector<Seen> seen_;
  std::vector<Meeting> meetings_;
  std::vector<Target> targets_;
  // Where each object was last frame, to tell how it moves; in creation order, as objects are looked at.
  std::vector<Sighting> lastPositions_;
  std::vector<Sighting> positions_;
  double lastLookTime_ = -1.0;
  platform::Vector3 cannonVelocity_{0.0f};
  float lane_ = 0.0f;
  bool steering_ = false;

  // Menus: a tap at most this often, after a moment to take the screen in.
  int sceneHandle_ = 0;
  double sceneSince_ = 0.0;
  double lastTap_ = -1e9;
};
