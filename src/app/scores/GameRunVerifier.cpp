/*
 * Turns replay bytes into a Verdict by running the game's headless check on them and translating
 * its result. The constructor settles the resource directory once, and each Verify call hands it
 * to ReplayCheck with a time limit worked out from the deadline. CheckResources resolves the
 * directory by the same rule, so it can report missing resources without building a verifier.
 */
#include "app/scores/GameRunVerifier.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/packaged/ResourceLocator.h"
#include "app/replay/ReplayCheck.h"
#include "app/replay/ReplayFile.h"
#include "app/scores/Sha256.h"

namespace scores {

namespace {

std::string Resources(const std::string& executableDir, const std::optional<std::string>& resourcesDir) {
  return resourcesDir.value_or(ResourceLocator::FindResourcesDir(executableDir));
}

// yyyymmdd as the replay keeps a daily run's day, "YYYY-MM-DD" as the boards name it.
std::string DayName(std::uint32_t day) {
  char buf[16];
  // Day 20240307 gives 2024, 3 and 7, printed as "2024-03-07". The remainders cap the fields at 4,
  // 2 and 2 digits, so the text is at most 10 characters and fits buf.
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", day / 10000 % 10000, day / 100 % 100, day % 100);
  return buf;
}

}  // namespace

GameRunVerifier::GameRunVerifier(const std::string& executableDir,
                                 const std::optional<std::string>& resourcesDir)
    : resourcesDir_(Resources(executableDir, resourcesDir)), dataPath_(executableDir) {}

void GameRunVerifier::CheckResources(const std::string& executableDir,
                                     const std::optional<std::string>& resourcesDir) {
  const std::string dir = Resources(executableDir, resourcesDir);
  if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / "datos.json")) {
    throw std::runtime_error("the game's resources are not in " + dir + " (--resources DIR)");
  }
}

Verdict GameRunVerifier::Verify(std::string_view replay, Clock::time_point deadline) {
  ReplayCheck::Options options;
  options.resourcesDir = resourcesDir_;
  options.dataPath = dataPath_;
  if (deadline != Clock::time_point::max()) {
    // A deadline already past would give a negative limit; the floor of 0.001 keeps it positive,
    // and the replay still goes through ReplayCheck.
    options.maxSeconds = std::max(0.001, std::chrono::duration<double>(deadline - Clock::now()).count());
  }
  const std::vector<std::uint8_t> bytes(replay.begin(), replay.end());
  const ReplayCheck::Result r = ReplayCheck::Run(bytes, options);
  Verdict v;
  if (!r.verified) {
    // A timeout is told apart only by the wording of ReplayCheck's reason: if "took longer" went
    // from that text, slow replays would come out as Refused.
    v.outcome = r.reason.find("took longer") != std::string::npos ? Verdict::Outcome::TooSlow
                                                                  : Verdict::Outcome::Refused;
    v.reason = r.reason.empty() ? "replay does not reproduce its run" : r.reason;
    return v;
  }
  v.outcome = Verdict::Outcome::Verified;
  v.run.points = r.points;
  v.run.screws = r.screws;
  v.run.level = r.level;
  v.run.version = r.replay.gameVersion;
  if (r.replay.kind == Replay::Kind::Daily) v.run.daily = DayName(r.replay.day);
  // The file written again from what was read: two files that differ only in how they spell the same
  // run are one run on the board.
  const std::vector<std::uint8_t> canonical = ReplayFile::Encode(r.replay);
  v.run.contentKey =
      Sha256::Hex(std::string_view(reinterpret_cast<const char*>(canonical.data()), canonical.size()));
  return v;
}

}  // namespace scores
