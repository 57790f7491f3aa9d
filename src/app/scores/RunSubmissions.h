#pragma once

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "app/scores/Reply.h"
#include "app/scores/RunVerifier.h"
#include "app/scores/ScoreStore.h"
#include "app/scores/SubmitRequest.h"
#include "app/scores/VerifyPool.h"

namespace scores {

/// `POST /v1/runs`: reads the body, plays the replay in the pool, and puts on the board only what it
/// reproduced. The same replay sent twice at once is played once; the database decides which copy
/// counts, so several processes on one database count it once too.
class RunSubmissions {
 public:
  /// `today` gives the UTC date (tests move it).
  RunSubmissions(ScoreStore& store, VerifyPool& pool, SubmitRequest::Limits limits,
                 std::function<std::string()> today);

  [[nodiscard]] Reply Submit(std::string_view body);

 private:
  /// The verdict being worked out for the same bytes, if any.
  [[nodiscard]] std::shared_future<Verdict> inFlight(const std::string& bytesKey);
  /// That one, else a new one from the pool (`busy` when the pool's queue is full).
  [[nodiscard]] std::shared_future<Verdict> verdictFor(const std::string& bytesKey, std::string replay,
                                                       bool& busy);
  void forget(const std::string& bytesKey);
  [[nodiscard]] Reply decide(const SubmitRequest& request, const std::string& bytesKey,
                             const Verdict& verdict);

  ScoreStore& store_;
  VerifyPool& pool_;
  SubmitRequest::Limits limits_;
  std::function<std::string()> today_;
  std::mutex mutex_;
  std::map<std::string, std::shared_future<Verdict>> inFlight_;
};

}  // namespace scores
