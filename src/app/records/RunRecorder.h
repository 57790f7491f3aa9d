#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/EngineModule.h"
#include "platform/core/FindKey.h"
#include "platform/core/ObjectId.h"

namespace platform {
class Engine;
}

/// Keeps a record of every run in a session by watching the game through the engine's frame hooks and
/// public state, never by touching a component: a run goes from a load of the game scene to the cannon's
/// defeat, the player leaving the scene, or the end of the session. Made with `engine.module<RunRecorder>()`.
class RunRecorder final : public platform::EngineModule {
 public:
  enum class End { Playing, Defeat, Quit, TimeUp };

  struct Run {
    std::uint64_t seed = 0;
    End end = End::Playing;
    /// The highest level the run reached.
    int level = 0;
    int points = 0;
    /// Screws collected, as the run's coin counter shows them.
    int coins = 0;
    /// Game time from the scene's load to the end of the run (pauses do not count).
    double seconds = 0.0;
    int bossesSeen = 0;
    int bossesBeaten = 0;
    /// Volleys fired: each costs one unit of ammunition, whatever the fire level.
    int shots = 0;
    /// Times the cannon's health dropped; hits that land in the same physics step count once.
    int hits = 0;
    /// Enemies destroyed, by kind: "turret", "drill", "plane".
    std::map<std::string, int> kills;
  };

  /// One thing a run did, as the recorder saw it, for a front end that follows runs as they go.
  struct Event {
    enum class Kind {
      /// A run began (the game scene loaded).
      Start,
      /// Once a frame while the run goes on, after the run's counts are up to date.
      Frame,
      Shot,
      /// The cannon's health dropped.
      Hit,
      /// An enemy was destroyed; `enemy` says which kind.
      Kill,
      /// A boss came onto the track.
      BossSeen,
      BossBeaten,
      /// The run ended; the run's `end` says how.
      End
    };
    Kind kind = Kind::Frame;
    /// Game seconds since the run began.
    double seconds = 0.0;
    /// Kill: "turret", "drill" or "plane".
    const char* enemy = "";
  };
  /// Hears each event with the run as it stands after it.
  using Listener = std::function<void(const Event&, const Run&)>;

  explicit RunRecorder(platform::Engine& engine);

  /// Who hears the runs' events from now on (one listener; none by default, as in the headless game).
  void setListener(Listener listener) { listener_ = std::move(listener); }

  /// The seed recorded with the runs that start from now on.
  void setSeed(std::uint64_t seed) noexcept { seed_ = seed; }
  [[nodiscard]] std::uint64_t seed() const noexcept { return seed_; }
  /// The session is over: a run still going ends as quit when the game was asked to quit, else as time up.
  void finish();

  [[nodiscard]] const std::vector<Run>& runs() const noexcept { return runs_; }
  [[nodiscard]] static const char* EndName(End end) noexcept;
  [[nodiscard]] static nlohmann::json ToJson(const Run& run);
  [[nodiscard]] nlohmann::json json() const;

  void onSceneLoaded() override;
  void onFixedStep(float dt) override;
  void onInput() override;
  void onGuiBegin() override;
  void onObjectRemoving(platform::GameObject& object, bool sceneUnload) override;

 private:
  [[nodiscard]] bool playing() const noexcept { return !runs_.empty() && runs_.back().end == End::Playing; }
  void end(End how);
  void sampleHealth();
  [[nodiscard]] int labelNumber(const platform::FindKey& name, int fallback) const;
  void tell(Event::Kind kind, const char* enemy = "");

  platform::Engine& engine_;
  // What it reads every frame, found by key rather than by name.
  struct Keys {
    platform::FindKey cannon;
    platform::FindKey statsTable;
    platform::FindKey boss;
    platform::FindKey pointsLabel;
    platform::FindKey screwsLabel;
  } keys_;
  std::uint64_t seed_ = 0;
  std::vector<Run> runs_;
  double runStart_ = 0.0;
  float lastHealth_ = 0.0f;
  bool sawCannon_ = false;
  float lastShotTime_ = 0.0f;
  platform::ObjectId lastBoss_{};
  Listener listener_;
};
