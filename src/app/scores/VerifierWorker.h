#pragma once

#include "app/scores/RunVerifier.h"

namespace scores {

/// The worker's side of VerifierProcess: reads replays from `in`, plays each with `verifier`, writes
/// each verdict to `out`, until `in` ends.
class VerifierWorker {
 public:
  /// Returns the process's exit code: 0 when `in` ended cleanly, 2 on a broken request.
  static int Serve(RunVerifier& verifier, int in, int out);
  /// Sets up a worker process started by VerifierProcess (ends with the service, keeps the protocol's
  /// output away from anything the game might print) and serves; returns the exit code.
  static int RunAsProcess(RunVerifier& verifier);
};

}  // namespace scores
