#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/scores/GameRunVerifier.h"
#include "app/scores/RequestLog.h"
#include "app/scores/ScoresOptions.h"
#include "app/scores/ScoresService.h"
#include "app/scores/SqlConnection.h"
#include "app/scores/StopSignals.h"
#include "app/scores/VerifierProcess.h"
#include "app/scores/VerifierWorker.h"
#include "platform/log/TextExcerpt.h"

namespace {

constexpr const char* kWorkerFlag = "--verify-worker";

// Before main() even, so a stop at any moment from here on is this program's to handle. The worker
// processes start with them blocked too, and ignore them: a Ctrl-C meant for the service never ends a
// replay in flight.
[[maybe_unused]] const bool kStopsBlocked = (scores::StopSignals::Block(), true);

std::string ExecutablePath(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  return exe.string();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string exe = ExecutablePath(argv[0]);
  const std::string exeDir = std::filesystem::path(exe).parent_path().string();

  // A verifier process the service started: `--verify-worker [--resources DIR]`.
  if (!args.empty() && args[0] == kWorkerFlag) {
    std::optional<std::string> resources;
    if (args.size() == 3 && args[1] == "--resources") resources = args[2];
    scores::GameRunVerifier verifier(exeDir, resources);
    return scores::VerifierWorker::RunAsProcess(verifier);
  }

  scores::ScoresOptions options;
  try {
    options = scores::ParseScoresOptions(args);
  } catch (const scores::ScoresUsageError& e) {
    std::cerr << "cannon-scores: " << platform::TextExcerpt::Of(e.what(), 240) << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << scores::ScoresUsage();
    return 0;
  }
  if (options.version) {
    std::cout << scores::ScoresVersion();
    return 0;
  }

  std::ofstream logFile;
  if (options.logFile) {
    logFile.open(*options.logFile, std::ios::app);
    if (!logFile) {
      std::cerr << "cannon-scores: cannot write the log file " << *options.logFile << "\n";
      return 1;
    }
  }
  std::ostream& log = options.logFile ? static_cast<std::ostream&>(logFile) : std::cerr;

  // Writing to a worker that just died must be an error to handle, not the end of the service.
  signal(SIGPIPE, SIG_IGN);
  // A stop before it serves ends it at once, whatever start-up is waiting for (a database that does not
  // answer, a lock another service holds): nothing is in hand yet, and the database keeps only what was
  // committed.
  const bool migrateOnly = options.migrateOnly;
  scores::StopSignals stops([&log, migrateOnly](int sig) {
    scores::RequestLog(log).Event("stop",
                                  {{"signal", sig == SIGINT ? "SIGINT" : "SIGTERM"}, {"during", "start-up"}});
    // A migration asked for on its own and stopped is a job not done.
    if (migrateOnly) {
      static const char kLine[] = "cannon-scores: stopped before the schema was brought up to date\n";
      (void)!write(2, kLine, sizeof kLine - 1);
      _exit(1);
    }
    _exit(0);
  });

  std::vector<std::string> worker = {exe, kWorkerFlag};
  if (options.resourcesDir) {
    worker.push_back("--resources");
    worker.push_back(*options.resourcesDir);
  }
  try {
    // The worker checks the resources at its start; so does the service, once, for a clear error now.
    scores::GameRunVerifier::CheckResources(exeDir, options.resourcesDir);
    scores::ScoresService service(
        options, [&worker] { return std::make_unique<scores::VerifierProcess>(worker); }, log);
    if (options.migrateOnly) {
      std::cout << "cannon-scores: the schema is at version " << scores::ScoreStore::kSchemaVersion << "\n";
      return 0;
    }
    service.Bind();
    stops.serving([&service] { service.Stop(); });
    const bool served = service.Serve();
    stops.stopped();
    return served ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "cannon-scores: " << platform::TextExcerpt::Of(e.what(), 300) << "\n";
    return 1;
  }
}
