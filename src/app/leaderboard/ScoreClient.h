#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/leaderboard/ScoreTransport.h"
#include "app/leaderboard/ServiceAddress.h"
#include "app/leaderboard/ServiceAnswers.h"
#include "app/leaderboard/SubmitOutbox.h"

/// The game's side of the score service: finished runs go into the outbox and out to the service one at
/// a time, in the background. A run the service took or already had leaves the outbox; one it refused
/// (a 4xx other than "too many" or "too slow") leaves it too, and its reason is told once; a run that got
/// no answer, or a busy or broken service's, stays and is tried again later, waiting longer each time.
/// Boards and replays are fetched on request. Everything here runs on the game's thread, from update().
class ScoreClient {
 public:
  /// Seconds on a steady clock.
  using Clock = std::function<double()>;

  /// The first wait after a failed try, and the longest.
  static constexpr double kFirstRetrySeconds = 15.0;
  static constexpr double kLongestRetrySeconds = 600.0;

  ScoreClient(ServiceAddress address, std::unique_ptr<ScoreTransport> transport, ReplayShelf::Store outbox,
              Clock clock);

  [[nodiscard]] const ServiceAddress& address() const noexcept { return address_; }

  /// A finished run to send under `name`; false when it cannot be kept (too large).
  bool submit(std::string name, std::vector<std::uint8_t> replay);
  /// Answers in, and the next run out when it is due. Call once a frame.
  void update();
  /// Tries the waiting runs now instead of at their time (a screen that shows boards was opened).
  void retrySoon();

  /// What the player should be told, once each: a refusal's reason, a run's place on the board.
  [[nodiscard]] std::vector<std::string> takeNotices();
  /// Runs waiting to be sent.
  [[nodiscard]] std::size_t waiting() const { return outbox_.size(); }
  [[nodiscard]] bool sending() const noexcept { return inFlight_; }

  using BoardDone = std::function<void(std::optional<ServiceAnswers::Board>, const std::string& why)>;
  /// The all-time board (`day` empty) or a day's ("2027-01-02"), with `player`'s own place.
  void fetchBoard(const std::string& day, const std::string& player, BoardDone done);
  using ReplayDone = std::function<void(std::optional<std::vector<std::uint8_t>>, const std::string& why)>;
  /// A replay the board points to ("/v1/replays/<key>").
  void fetchReplay(const std::string& path, ReplayDone done);

  /// The one-line reason shown when the service could not be reached.
  [[nodiscard]] static std::string Unreachable(const ScoreTransport::Answer& answer);

 private:
  void sendNext();
  void answered(const ScoreTransport::Answer& answer);

  ServiceAddress address_;
  std::unique_ptr<ScoreTransport> transport_;
  SubmitOutbox outbox_;
  Clock clock_;
  bool inFlight_ = false;
  double nextTry_ = 0.0;
  double wait_ = kFirstRetrySeconds;
  std::vector<std::string> notices_;
  // Answers may come after this client is gone (a transport's thread): they check this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
