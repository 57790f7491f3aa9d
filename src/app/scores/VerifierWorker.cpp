#include "app/scores/VerifierWorker.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "app/scores/WorkerProtocol.h"

namespace scores {

int VerifierWorker::Serve(RunVerifier& verifier, int in, int out) {
  for (;;) {
    std::string replay;
    std::uint64_t limitMs = 0;
    try {
      if (!WorkerProtocol::ReadRequest(in, replay, limitMs)) return 0;
    } catch (const std::runtime_error&) {
      return 2;
    }
    Verdict v;
    try {
      v = verifier.Verify(replay, RunVerifier::Clock::now() + std::chrono::milliseconds(limitMs));
    } catch (const std::exception& e) {
      v.outcome = Verdict::Outcome::Refused;
      v.reason = std::string("replay could not be played: ") + e.what();
    }
    if (!WorkerProtocol::WriteAll(out, WorkerProtocol::VerdictLine(v))) return 0;
  }
}

int VerifierWorker::RunAsProcess(RunVerifier& verifier) {
  // A worker never outlives the service, even one killed with SIGKILL.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() == 1) return 0;
  const int out = fcntl(1, F_DUPFD_CLOEXEC, 3);
  const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (out < 0 || devnull < 0) return 2;
  dup2(devnull, 1);
  close(devnull);
  signal(SIGPIPE, SIG_IGN);
  // A stop of the service (Ctrl-C reaches the whole process group) lets the replay in hand finish: the
  // service closes the pipe when it is done with this worker.
  signal(SIGINT, SIG_IGN);
  signal(SIGTERM, SIG_IGN);
  return Serve(verifier, 0, out);
}

}  // namespace scores
