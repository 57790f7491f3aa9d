#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "app/scores/AdminToken.h"
#include "app/scores/RequestLog.h"
#include "app/scores/RunSubmissions.h"
#include "app/scores/ScoreStore.h"
#include "app/scores/ScoresOptions.h"
#include "app/scores/ScoresServer.h"
#include "app/scores/SqlPool.h"
#include "app/scores/VerifyPool.h"

namespace scores {

/// The whole service put together from its command line: database (migrated), verifier pool and HTTP
/// server. main() runs it until a signal; tests run it on a free port.
class ScoresService {
 public:
  /// Opens and migrates the database and starts the verifiers; throws DatabaseError or
  /// std::runtime_error with a one-line reason.
  ScoresService(const ScoresOptions& options, const VerifyPool::VerifierFactory& makeVerifier,
                std::ostream& log);
  ~ScoresService();
  ScoresService(const ScoresService&) = delete;
  ScoresService& operator=(const ScoresService&) = delete;

  /// Binds the address and returns the port; throws std::runtime_error when it cannot.
  int Bind();
  /// Serves until Stop(), then finishes the replays in flight; returns false when serving failed.
  bool Serve();
  /// Serve() on a thread of its own (tests).
  void Start();
  /// From any thread: stop taking requests. Serve() returns once the replays in flight are done.
  void Stop();
  /// Waits for a Start()ed service to finish.
  void Join();

  [[nodiscard]] int port() const noexcept { return port_; }
  [[nodiscard]] ScoreStore& store() noexcept { return *store_; }

 private:
  ScoresOptions options_;
  RequestLog log_;
  AdminToken admin_;
  std::unique_ptr<SqlPool> sql_;
  std::unique_ptr<ScoreStore> store_;
  std::unique_ptr<VerifyPool> pool_;
  std::unique_ptr<RunSubmissions> submissions_;
  std::unique_ptr<ScoresServer> server_;
  std::thread thread_;
  int port_ = -1;
};

}  // namespace scores
