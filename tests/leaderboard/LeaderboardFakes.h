#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/leaderboard/ScoreTransport.h"
#include "app/replay/ReplayShelf.h"

namespace leaderboard_test {

/// Keeps what a front end's replay store would, in memory, and notes what it was told is damaged.
struct MemoryStore {
  std::map<std::string, std::vector<std::uint8_t>> items;
  std::vector<std::string> damaged;

  ReplayShelf::Store store() {
    ReplayShelf::Store s;
    s.load = [this](const std::string& n) -> std::optional<std::vector<std::uint8_t>> {
      const auto it = items.find(n);
      if (it == items.end()) return std::nullopt;
      return it->second;
    };
    s.save = [this](const std::string& n, const std::vector<std::uint8_t>& b) { items[n] = b; };
    s.remove = [this](const std::string& n) { items.erase(n); };
    s.onDamaged = [this](const std::string& n, const std::string&) { damaged.push_back(n); };
    return s;
  }
};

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
