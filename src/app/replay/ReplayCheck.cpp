/*
 * Decodes a replay, plays it again and compares the outcome with the recorded one. The checks that
 * need no playback come first, and each failure returns at once with its reason and `verified`
 * still false. The result first carries the recorded numbers and switches to the replayed ones
 * after playback completes, so `played` tells a caller which of the two it holds.
 */
#include "app/replay/ReplayCheck.h"

#include <chrono>
#include <exception>

#include <nlohmann/json.hpp>

#include "app/replay/DailySeed.h"
#include "app/replay/ReplayError.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"

namespace {

// Gives, for example, "replay ends with points 120 where the run recorded 150".
std::string mismatch(const char* what, int got, int recorded) {
  return std::string(what) + " " + std::to_string(got) + " where the run recorded " +
         std::to_string(recorded);
}

}  // namespace

ReplayCheck::Result ReplayCheck::File(const std::string& path, const Options& options) {
  try {
    return Run(ReplayFile::ReadBytes(path), options);
  } catch (const ReplayError& e) {
    // Nothing was decoded here, so the numbers and the replay stay at their defaults.
    Result r;
    r.reason = e.what();
    return r;
  }
}

ReplayCheck::Result ReplayCheck::Run(const std::vector<std::uint8_t>& bytes, const Options& options) {
  Result r;
  try {
    r.replay = ReplayFile::Decode(bytes);
  } catch (const ReplayError& e) {
    r.reason = e.what();
    return r;
  }
  const RunRecorder::Run& recorded = r.replay.result;
  // Filled in before any further check, so a replay refused below still reports what it claims.
  r.points = recorded.points;
  r.screws = recorded.coins;
  r.level = recorded.level;
  if (static_cast<long long>(r.replay.frames) > options.maxFrames) {
    r.reason = "replay is " + std::to_string(r.replay.frames) + " frames long, over the limit of " +
               std::to_string(options.maxFrames);
    return r;
  }
  if (r.replay.kind == Replay::Kind::Daily) {
    // A daily run starts from its day's seed: any other start is another road under the day's name.
    const platform::Random::State before = platform::Random::GetState();
    platform::Random::InitState(DailySeed::Seed(r.replay.day));
    const bool fromTheDay = platform::Random::GetState() == r.replay.random;
    platform::Random::SetState(before);
    if (!fromTheDay) {
      r.reason = "replay is marked as a daily run but does not start from its day's seed";
      return r;
    }
  }
  // This must come before the player is made, because a process can hold only one engine.
  if (platform::Engine::exists()) {
    r.reason = "cannot play the replay: a game is already running in this process";
    return r;
  }
  try {
    platform::EngineSettings settings;
    settings.resourcesDir = options.resourcesDir;
    settings.dataPath = options.dataPath;
    ReplayPlayer player(r.replay, settings);
    const auto started = std::chrono::steady_clock::now();
    while (player.step()) {
      // The clock is read only when the frame count is a multiple of 256, so playback can overrun
      // the limit by up to that many frames. Time spent building the player is not counted.
      if (options.maxSeconds > 0.0 && player.framesPlayed() % 256 == 0 &&
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >
              options.maxSeconds) {
        r.reason = "replay took longer than " + std::to_string(static_cast<long long>(options.maxSeconds)) +
                   " s to play; given up at frame " + std::to_string(player.framesPlayed());
        return r;
      }
    }
    r.replayed = player.finish();
    // Set only on a complete playback; a run given up above leaves it at 0 and names the frame in
    // the reason.
    r.framesPlayed = player.framesPlayed();
  } catch (const std::exception& e) {
    r.reason = std::string("cannot play the replay: ") + e.what();
    return r;
  }
  // The player was destroyed with the try block, so the comparison works on the copied summary
  // alone.
  r.played = true;
  r.points = r.replayed.points;
  r.screws = r.replayed.coins;
  r.level = r.replayed.level;
  if (r.replayed.points != recorded.points) {
    r.reason = mismatch("replay ends with points", r.replayed.points, recorded.points);
  } else if (r.replayed.coins != recorded.coins) {
    r.reason = mismatch("replay ends with screws", r.replayed.coins, recorded.coins);
  } else if (r.replayed.level != recorded.level) {
    // The chain reports only the first difference, with the headline numbers ahead of the finer
    // ones.
    r.reason = mismatch("replay ends at level", r.replayed.level, recorded.level);
  } else if (recorded.end == RunRecorder::End::Defeat && r.replayed.end != RunRecorder::End::Defeat) {
    r.reason = "replay does not end in the defeat the run recorded";
  } else {
    // The rest of the summary too: a run that reached the same score another way is not this run.
    const nlohmann::json got = RunRecorder::ToJson(r.replayed);
    const nlohmann::json want = RunRecorder::ToJson(recorded);
    // Walks the recorded summary's keys and stops at the first difference. A key the replayed
    // summary lacks compares as null.
    for (auto it = want.begin(); it != want.end() && r.reason.empty(); ++it) {
      if (got.value(it.key(), nlohmann::json()) != it.value()) {
        r.reason = "replay's " + it.key() + " is " + got.value(it.key(), nlohmann::json()).dump() +
                   " where the run recorded " + it.value().dump();
      }
    }
    // The one place that sets `verified`, reached only when the headline numbers agree.
    r.verified = r.reason.empty();
  }
  return r;
}
