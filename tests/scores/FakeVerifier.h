#pragma once

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/scores/RunVerifier.h"

namespace scores::test {

/// Stands in for the game in the service's tests: a "replay" is a small JSON object saying what the run
/// reproduces ({"points", "screws", "level", "daily", "version", "bent", "ms", "salt", "crash", "hang"}). It
/// counts the replays it plays, so tests see that a replay was played once.
class FakeVerifier : public RunVerifier {
 public:
  static constexpr const char* kVersion = "9.9.9";
  static std::atomic<int>& Played() {
    static std::atomic<int> n{0};
    return n;
  }

  Verdict Verify(std::string_view replay, Clock::time_point deadline) override {
    ++Played();
    Verdict v;
    const auto j = nlohmann::json::parse(replay, nullptr, false);
    if (!j.is_object()) {
      v.reason = "replay: not a replay file";
      return v;
    }
    const std::string version = j.value("version", kVersion);
    if (version != kVersion) {
      v.reason = "replay is from version " + version + "; this service plays " + kVersion;
      return v;
    }
    const auto until = Clock::now() + std::chrono::milliseconds(j.value("ms", 0));
    while (Clock::now() < until) {
      if (Clock::now() > deadline) {
        v.outcome = Verdict::Outcome::TooSlow;
        v.reason = "replay took too long to play";
        return v;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Only for verifiers in a process of their own: a crash in the game's code, a playback that never ends.
    if (j.value("crash", false)) std::abort();
    if (j.value("hang", false)) {
      for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (j.value("bent", false)) {
      v.reason = "replay does not reproduce its run: it ends with 5 points, not 50";
      return v;
    }
    v.outcome = Verdict::Outcome::Verified;
    v.run.points = j.value("points", 0);
    v.run.screws = j.value("screws", 0);
    v.run.level = j.value("level", 1);
    v.run.daily = j.value("daily", "");
    v.run.version = version;
    v.run.contentKey = std::string(replay);
    return v;
  }
};

}  // namespace scores::test
