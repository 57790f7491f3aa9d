#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "app/scores/AdminToken.h"
#include "app/scores/RateLimiter.h"
#include "app/scores/RequestLog.h"
#include "app/scores/RunSubmissions.h"
#include "app/scores/ScoreStore.h"
#include "app/scores/VerifyPool.h"

namespace httplib {
class Server;
}

namespace scores {

/// The service's HTTP face on cpp-httplib: routes, limits, cross-origin headers for the web game, and
/// one log line per request.
class ScoresServer {
 public:
  struct Settings {
    std::size_t maxBodyBytes = 512 * 1024;
    double submitsPerMinute = 12;
    double readsPerMinute = 600;
    /// HTTP threads; submissions hold one while their replay plays.
    std::size_t threads = 16;
  };

  ScoresServer(Settings settings, RunSubmissions& submissions, ScoreStore& store, VerifyPool& pool,
               const AdminToken& admin, RequestLog& log);
  ~ScoresServer();
  ScoresServer(const ScoresServer&) = delete;
  ScoresServer& operator=(const ScoresServer&) = delete;

  /// Binds to `host:port` (0: any free port) and returns the port; -1 when it cannot.
  int Bind(const std::string& host, int port);
  /// Serves until Stop(); requests in flight finish before it returns. After a Stop() it returns at once.
  bool Run();
  /// Stops taking connections and closes the port, whether or not Run() has begun; safe from any thread.
  void Stop();

 private:
  void routes();

  Settings settings_;
  RunSubmissions& submissions_;
  ScoreStore& store_;
  VerifyPool& pool_;
  const AdminToken& admin_;
  RequestLog& log_;
  RateLimiter submitLimit_;
  RateLimiter readLimit_;
  std::unique_ptr<httplib::Server> http_;
};

}  // namespace scores
