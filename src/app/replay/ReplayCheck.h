#pragma once

// Verifying a replay without a window, for cannon-sim and for a score service:
//
//   ReplayCheck::Options options;            // resources and data path of the game's packaged files
//   options.maxFrames = 60 * 60 * 60;         // refuse anything longer than an hour of frames
//   ReplayCheck::Result r = ReplayCheck::Run(fileBytes, options);
//   if (r.verified) accept(r.points, r.screws, r.level); else reject(r.reason);   // reason: one line
//
// Run() reads the file as hostile input (bounded, checksummed, version-checked), plays the run
// headless from its recorded start state, and compares the points, screws and level the replay reaches
// with the ones recorded in it. It never throws for a bad file. It makes the process's one engine, so
// calls must not overlap with each other or with a running game in the same process.

#include <cstdint>
#include <string>
#include <vector>

#include "app/records/RunRecorder.h"
#include "app/replay/Replay.h"

class ReplayCheck {
 public:
  struct Options {
    /// The packaged resources folder and the data path, as the game is given them.
    std::string resourcesDir = "resources";
    std::string dataPath = ".";
    /// Replays longer than this many frames are refused unplayed (four hours at 60 a second).
    long long maxFrames = 4LL * 60 * 60 * 60;
    /// Wall-clock seconds the playback may take before it is given up; 0 for no limit.
    double maxSeconds = 0.0;
  };

  struct Result {
    /// Read and played to the end, and the points, screws and level match the recorded ones.
    bool verified = false;
    /// Read and played (so `replayed` is the run as it came out), matching or not.
    bool played = false;
    /// Why it is not verified: one line, empty when verified.
    std::string reason;
    /// The replayed run's numbers (the recorded ones when it was not played).
    int points = 0;
    int screws = 0;
    int level = 0;
    /// The replay's header and recorded result (empty when it could not be read).
    Replay replay;
    /// The run as the playback produced it.
    RunRecorder::Run replayed;
    long long framesPlayed = 0;
  };

  [[nodiscard]] static Result Run(const std::vector<std::uint8_t>& bytes, const Options& options);
  /// Reads the file first (refused when missing or over the size limit).
  [[nodiscard]] static Result File(const std::string& path, const Options& options);
};
