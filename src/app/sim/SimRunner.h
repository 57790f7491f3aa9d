#pragma once

#include <iosfwd>
#include <string>

#include "app/sim/SimOptions.h"

/// Plays the game headless at a fixed frame rate as the command line says, then writes the summary.
class SimRunner {
 public:
  /// `executableDir` is where packaged resources and the data path default to.
  SimRunner(SimOptions options, std::string executableDir);

  /// Runs to the end; returns the process exit code (0 normal end, 2 bad input). Errors go to `err`.
  int run(std::ostream& err);

 private:
  SimOptions options_;
  std::string executableDir_;
};
