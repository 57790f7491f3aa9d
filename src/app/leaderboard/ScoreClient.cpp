/*
 * Queues finished runs and moves them through one send at a time, with fetches for boards and
 * replays alongside. submit() only fills the outbox; update() polls the transport and, when
 * nothing is in flight and nextTry_ has come, lets sendNext() post the front entry. Its answer
 * reaches answered(), which keeps or drops that entry and sets the next wait. Fetches share the
 * transport but heed neither inFlight_ nor nextTry_.
 */
#include "app/leaderboard/ScoreClient.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/encoding/Base64.h"
#include "app/replay/ReplayFile.h"
#include "platform/log/Debug.h"
#include "texts/Texts.h"

using platform::Debug;

ScoreClient::ScoreClient(ServiceAddress address, std::unique_ptr<ScoreTransport> transport,
                         ReplayShelf::Store outbox, Clock clock)
    : address_(std::move(address)),
      transport_(std::move(transport)),
      outbox_(std::move(outbox)),
      clock_(std::move(clock)) {
  // What waited since the last session goes out at once.
  nextTry_ = clock_();
}

bool ScoreClient::submit(std::string name, std::vector<std::uint8_t> replay) {
  if (!outbox_.add(std::move(name), std::move(replay))) {
    Debug::Log("scores: a run too large to send is not kept");
    return false;
  }
  // A new run goes when nothing is waiting for a retry; behind the others otherwise.
  if (outbox_.size() == 1) nextTry_ = std::min(nextTry_, clock_());
  return true;
}

void ScoreClient::retrySoon() {
  // min() can only bring the time forward. wait_ keeps its value, so a further failure goes on
  // from the longer wait already reached.
  nextTry_ = std::min(nextTry_, clock_());
}

void ScoreClient::update() {
  // Polling first lets an answer clear inFlight_, so the next run can go out in the same frame.
  transport_->poll();
  if (!inFlight_ && outbox_.front() && clock_() >= nextTry_) sendNext();
}

void ScoreClient::sendNext() {
  const SubmitOutbox::Entry& e = *outbox_.front();
  // With the replace handler, a name holding broken UTF-8 is sent with replacement characters; the
  // default handler would throw from dump().
  const std::string body =
      nlohmann::json{{"name", e.name},
                     {"replay", Base64::Encode(std::string_view(
                                    reinterpret_cast<const char*>(e.replay.data()), e.replay.size()))}}
          .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  inFlight_ = true;
  // The callback holds a bare `this`, so it must check this first. alive_ is the last member
  // declared and so the first destroyed: the lock already fails while transport_ is being torn
  // down.
  std::weak_ptr<bool> alive = alive_;
  transport_->send("POST", address_.url("/v1/runs"), body, [this, alive](ScoreTransport::Answer a) {
    if (alive.lock()) answered(a);
  });
}

void ScoreClient::answered(const ScoreTransport::Answer& a) {
  inFlight_ = false;
  // Such a run stays at the front, so the ones behind it wait too.
  const bool later = a.status == 0 || a.status == 408 || a.status == 429 || a.status >= 500;
  if (later) {
    Debug::Log("scores: run not sent (" +
               (a.status == 0 ? a.error : ServiceAnswers::Reason(a.status, a.body)) + "); trying again in " +
               std::to_string(static_cast<int>(wait_)) + " s");
    // The wait is used before it is doubled: failures in a row wait 15, 30, 60, 120, 240, 480 and
    // then 600 seconds.
    nextTry_ = clock_() + wait_;
    wait_ = std::min(wait_ * 2.0, kLongestRetrySeconds);
    return;
  }
  // Any final answer, even a refusal, ends the back-off. nextTry_ has already passed, so the next
  // update() can send the following run.
  wait_ = kFirstRetrySeconds;
  outbox_.dropFront();
  if (a.status == 201) {
    const auto taken = ServiceAnswers::ReadTaken(a.body);
    Debug::Log("scores: run taken" +
               (taken ? ", rank " + std::to_string(taken->rank) + " on " + taken->board : std::string()));
    if (taken) {
      const bool daily = taken->board.rfind("daily", 0) == 0;
      notices_.push_back(
          Texts::Fill(daily ? "scores.takenDaily" : "scores.taken", {{"rank", std::to_string(taken->rank)}}));
    }
  } else if (a.status == 409) {
    // Already on the board (sent before, its answer lost): nothing to tell.
    Debug::Log("scores: run already on the board");
  } else if (a.status >= 200 && a.status < 300) {
    Debug::Log("scores: run taken");
  } else {
    const std::string reason = ServiceAnswers::Reason(a.status, a.body);
    Debug::Log("scores: run refused (" + std::to_string(a.status) + "): " + reason);
    notices_.push_back(Texts::Fill("scores.refused", {{"reason", reason}}));
  }
}

std::vector<std::string> ScoreClient::takeNotices() {
  std::vector<std::string> out;
  out.swap(notices_);
  return out;
}

std::string ScoreClient::Unreachable(const ScoreTransport::Answer& a) {
  if (a.status == 0) return Texts::Get("scores.offline");
  return Texts::Fill("scores.failed", {{"reason", ServiceAnswers::Reason(a.status, a.body)}});
}

namespace {

// A name for the query string: every byte but the plain ones written as %XX.
std::string escaped(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Without the cast, a byte above 0x7F could be negative and index outside kHex. A space (0x20)
    // becomes "%20", and a two-byte "é" becomes "%C3%A9".
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

void ScoreClient::fetchBoard(const std::string& day, const std::string& player, BoardDone done) {
  std::string path = day.empty() ? "/v1/boards/all" : "/v1/boards/daily/" + day;
  path += "?top=10";
  if (!player.empty()) path += "&player=" + escaped(player);
  std::weak_ptr<bool> alive = alive_;
  transport_->send("GET", address_.url(path), "", [alive, done = std::move(done)](ScoreTransport::Answer a) {
    // Once the client is gone, `done` is not called at all; ScoreScreens relies on this, as its
    // callbacks hold a bare `this`.
    if (!alive.lock()) return;
    if (a.status != 200) return done(std::nullopt, Unreachable(a));
    std::string why;
    auto board = ServiceAnswers::ReadBoard(a.body, why);
    // Moving from an optional leaves it engaged, so this test of `board` holds whichever argument
    // is evaluated first.
    done(std::move(board), board ? std::string() : Texts::Get("scores.badAnswer"));
  });
}

void ScoreClient::fetchReplay(const std::string& path, ReplayDone done) {
  std::weak_ptr<bool> alive = alive_;
  transport_->send("GET", address_.url(path), "", [alive, done = std::move(done)](ScoreTransport::Answer a) {
    if (!alive.lock()) return;
    if (a.status != 200) return done(std::nullopt, Unreachable(a));
    // Measured before the bytes are copied; a body of exactly kMaxBytes still passes.
    if (a.body.size() > ReplayFile::kMaxBytes) return done(std::nullopt, Texts::Get("scores.badAnswer"));
    done(std::vector<std::uint8_t>(a.body.begin(), a.body.end()), "");
  });
}
