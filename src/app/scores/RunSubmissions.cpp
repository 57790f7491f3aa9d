/*
 * Takes a submission from request body to reply: parse it, look for the same bytes in play or in
 * the store, wait for a verdict, then store the run and report a rank. inFlight_, guarded by
 * mutex_, maps a hash of the replay's bytes to a shared future, so several threads can wait on one
 * playing. Each waiter then goes through decide with its own request, and the store's Add lets one
 * of them win.
 */
#include "app/scores/RunSubmissions.h"

#include <chrono>

#include "app/encoding/Base64.h"
#include "app/scores/Sha256.h"

namespace scores {

RunSubmissions::RunSubmissions(ScoreStore& store, VerifyPool& pool, SubmitRequest::Limits limits,
                               std::function<std::string()> today)
    : store_(store), pool_(pool), limits_(limits), today_(std::move(today)) {}

std::shared_future<Verdict> RunSubmissions::inFlight(const std::string& bytesKey) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = inFlight_.find(bytesKey);
  return it == inFlight_.end() ? std::shared_future<Verdict>() : it->second;
}

std::shared_future<Verdict> RunSubmissions::verdictFor(const std::string& bytesKey, std::string replay,
                                                       bool& busy) {
  std::lock_guard<std::mutex> lock(mutex_);
  busy = false;
  if (const auto it = inFlight_.find(bytesKey); it != inFlight_.end()) return it->second;
  // Queued while the lock is held, so two copies cannot both find no entry and both take a place
  // in the queue.
  auto queued = pool_.Submit(std::move(replay));
  if (!queued) {
    busy = true;
    return {};
  }
  std::shared_future<Verdict> shared = queued->share();
  inFlight_.emplace(bytesKey, shared);
  return shared;
}

void RunSubmissions::forget(const std::string& bytesKey) {
  std::lock_guard<std::mutex> lock(mutex_);
  inFlight_.erase(bytesKey);
}

Reply RunSubmissions::Submit(std::string_view body) {
  std::string error;
  std::optional<SubmitRequest> parsed = SubmitRequest::Parse(body, limits_, error);
  if (!parsed) {
    // The status hangs on the wording of Parse's error: "larger than" gives 413, other text 400.
    const bool tooLarge = error.find("larger than") != std::string::npos;
    return Reply::Refuse(tooLarge ? 413 : 400, error);
  }
  SubmitRequest& request = *parsed;
  const std::string bytesKey = Sha256::Hex(request.replay);
  // The same file already being played is waited for; one already stored (a client sending again an
  // answer it never got) is known without playing it. An entry in flight goes only once its run is
  // stored, so a copy that finds none finds the run in the database.
  std::shared_future<Verdict> pending = inFlight(bytesKey);
  if (!pending.valid()) {
    if (const auto known = store_.Known(bytesKey)) {
      return Reply::Refuse(409, *known == ScoreStore::Added::Removed ? "this run was taken off the board"
                                                                     : "this run is already on the board");
    }
    bool busy = false;
    // verdictFor looks again under the lock, since a copy may have started after the first look.
    // If that copy has also finished by now, the replay is played a second time and Add settles
    // which one counts. The replay is copied because decide still has to store it.
    pending = verdictFor(bytesKey, request.replay, busy);
    if (busy) return Reply::Refuse(503, "the service is busy verifying other runs; try again in a minute");
  }
  const Verdict verdict = pending.get();
  try {
    Reply r = decide(request, bytesKey, verdict);
    // Comes after decide because the run must be stored before its entry goes. Each waiter calls
    // this; erasing a key that is already gone does nothing.
    forget(bytesKey);
    return r;
  } catch (...) {
    forget(bytesKey);
    throw;
  }
}

Reply RunSubmissions::decide(const SubmitRequest& request, const std::string& bytesKey,
                             const Verdict& verdict) {
  if (verdict.outcome == Verdict::Outcome::TooSlow) return Reply::Refuse(422, verdict.reason);
  if (verdict.outcome != Verdict::Outcome::Verified) return Reply::Refuse(422, verdict.reason);
  const VerifiedRun& run = verdict.run;
  // Zero-padded year-month-day strings sort by date, so "2024-03-10" > "2024-03-09" holds as text.
  if (!run.daily.empty() && run.daily > today_()) {
    return Reply::Refuse(422, "a daily run of " + run.daily + ", a day that has not begun");
  }

  StoredRun stored;
  // The run's key on the board. Files that spell one run differently share a contentKey and so
  // this key; without a contentKey the result equals bytesKey.
  stored.key = Sha256::Hex(run.contentKey.empty() ? request.replay : run.contentKey);
  stored.bytesKey = bytesKey;
  stored.name = request.name;
  stored.points = run.points;
  stored.screws = run.screws;
  stored.level = run.level;
  stored.daily = run.daily;
  stored.version = run.version;
  stored.replay = Base64::Encode(request.replay);
  stored.submittedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  switch (store_.Add(stored)) {
    case ScoreStore::Added::Duplicate:
      return Reply::Refuse(409, "this run is already on the board");
    case ScoreStore::Added::Removed:
      return Reply::Refuse(409, "this run was taken off the board");
    case ScoreStore::Added::Added:
      break;
  }
  // The rank is that of the player's best run on this board, which may be an older one with more
  // points than the run just stored.
  const auto mine = store_.Player(run.daily, request.name);
  Reply r;
  r.status = 201;
  r.body = {{"points", run.points},
            {"screws", run.screws},
            {"level", run.level},
            {"board", run.daily.empty() ? std::string("all") : "daily/" + run.daily},
            {"rank", mine ? mine->rank : 0},
            {"replay", "/v1/replays/" + stored.key}};
  return r;
}

}  // namespace scores
