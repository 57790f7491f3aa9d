#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/leaderboard/ScoreTransport.h"
#include "support/MemoryReplayStore.h"

namespace leaderboard_test {

using MemoryStore = test_support::MemoryReplayStore;

/// A transport that holds every request until the test answers it through its `done`.
struct HeldTransport : ScoreTransport {
  struct Request {
    std::string method, url, body;
    Done done;
  };
  std::deque<Request>* requests;
  explicit HeldTransport(std::deque<Request>& r) : requests(&r) {}
  void send(const std::string& m, const std::string& u, std::string b, Done d) override {
    requests->push_back({m, u, std::move(b), std::move(d)});
  }
  void poll() override {}

  /// Answers the oldest request held.
  static void Answer(std::deque<Request>& requests, int status, const std::string& body) {
    auto r = std::move(requests.front());
    requests.pop_front();
    ScoreTransport::Answer a;
    a.status = status;
    a.body = body;
    r.done(a);
  }
};

}  // namespace leaderboard_test
