#pragma once

#include <memory>
#include <string>
#include <thread>

#include "app/leaderboard/ScoreTransport.h"

/// The desktop's way to the score service: cpp-httplib's client on a thread of its own, one request at
/// a time in the order sent, each bounded in time and in the size of its answer. A game that quits
/// while a request hangs does not wait for it: the thread is left to finish on its own.
class HttpScoreTransport : public ScoreTransport {
 public:
  /// The largest answer read (a replay is at most 4 MiB).
  static constexpr std::size_t kMostAnswerBytes = 8u << 20u;

  explicit HttpScoreTransport(int connectSeconds = 5, int answerSeconds = 20);
  ~HttpScoreTransport() override;
  HttpScoreTransport(const HttpScoreTransport&) = delete;
  HttpScoreTransport& operator=(const HttpScoreTransport&) = delete;

  void send(const std::string& method, const std::string& url, std::string body, Done done) override;
  void poll() override;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};
