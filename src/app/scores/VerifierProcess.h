#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "app/scores/RunVerifier.h"

namespace scores {

/// A verifier in a process of its own (this program started again as a worker), so a replay runs on a
/// fresh engine of its own, a crash costs one verdict and never the service, and a replay past its time
/// limit is stopped for certain. A worker that dies or is stopped is started again for the next replay.
class VerifierProcess : public RunVerifier {
 public:
  /// `command`: the program and its arguments that start a worker (see VerifierWorker).
  explicit VerifierProcess(std::vector<std::string> command);
  ~VerifierProcess() override;
  VerifierProcess(const VerifierProcess&) = delete;
  VerifierProcess& operator=(const VerifierProcess&) = delete;

  [[nodiscard]] Verdict Verify(std::string_view replay, Clock::time_point deadline) override;

 private:
  bool start(std::string& error);
  void stop(bool kill);

  std::vector<std::string> command_;
  pid_t pid_ = -1;
  int toWorker_ = -1;
  int fromWorker_ = -1;
  std::string pending_;
};

}  // namespace scores
