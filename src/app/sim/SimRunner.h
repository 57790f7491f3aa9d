#pragma once

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/controls/InputScript.h"
#include "app/records/RunRecorder.h"
#include "app/sim/SimOptions.h"

/// Plays the game headless at a fixed frame rate as the command line says, then writes the summary.
class SimRunner {
 public:
  /// `executableDir` is where packaged resources and the data path default to.
  SimRunner(SimOptions options, std::string executableDir);

  /// Runs to the end; returns the process exit code (0 done, 1 the summary could not be written, 2 bad
  /// input). The summary goes to `out` unless --summary names a file; warnings and errors go to `err`.
  int run(std::ostream& err, std::ostream& out = std::cout);

 private:
  /// What one session left: its summary, its runs, the frames it ran.
  struct Session;

  /// One engine from the first scene to the frame limit, or with `oneRun` to the end of the first run.
  /// Returns 0, or 2 when the session cannot start.
  int playSession(std::uint64_t seed, bool oneRun, const std::vector<InputEvent>& script, std::ostream& err,
                  Session& session);
  /// The --runs summary: every run and the spread of level reached and run length.
  [[nodiscard]] nlohmann::json runsSummary(const std::vector<Session>& sessions) const;

  /// --replay: plays the file and prints the replayed run's summary; with --verify checks it.
  int playReplay(std::ostream& err, std::ostream& out);
  /// To --summary's file or `out`; 1 when the file cannot be written.
  int writeSummary(const nlohmann::json& summary, std::ostream& err, std::ostream& out);

  SimOptions options_;
  std::string executableDir_;
  bool replayWritten_ = false;
  bool replayFailed_ = false;
};
