#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/records/RunRecorder.h"
#include "platform/math/Math.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"

/// One run as a replay: the state the game was in as the run's scene began to load, every input change
/// from then to the run's end, and what the run came to. ReplayFile reads and writes it.
struct Replay {
  /// How the run was started from the title.
  enum class Kind : std::uint8_t { Normal = 0, Daily = 1 };

  /// A finger already on the screen when the run began.
  struct Finger {
    int id = 0;
    platform::Vector2 position{0.0f};
    platform::Vector2 pressPosition{0.0f};
  };

  /// The game's version that recorded it ("0.1.0").
  std::string gameVersion;
  /// The session's seed, as the run's summary shows it.
  std::uint64_t seed = 0;
  Kind kind = Kind::Normal;
  /// The UTC day of a daily run as yyyymmdd; 0 otherwise.
  std::uint32_t day = 0;
  /// Real seconds each frame was stepped with.
  float frameTime = 1.0f / 60.0f;
  int screenWidth = 1080;
  int screenHeight = 1920;
  /// The scene the run was started from ("PantallaIni", or "Scene1" for a restart; empty when the run's
  /// scene was the first one loaded).
  std::string fromScene;
  platform::Random::State random;
  platform::TimeState time;
  /// The whole preference store (progress and upgrades) at the start.
  std::map<std::string, int> prefs;
  std::vector<Finger> fingers;
  /// The input events, packed (ReplayEventWriter); the first frame is the one that loads the run's scene.
  std::vector<std::uint8_t> events;

  /// Frames from the loading one to the one the run ended in, both counted.
  std::uint32_t frames = 0;
  /// The run as it was recorded.
  RunRecorder::Run result;
};
