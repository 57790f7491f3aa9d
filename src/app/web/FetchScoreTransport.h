#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/leaderboard/ScoreTransport.h"

/// The browser's way to the score service: the page's fetch(), whose answers the page hands back
/// (cannon_fetch_done) and poll() passes on, on the game's thread like every other.
class FetchScoreTransport : public ScoreTransport {
 public:
  FetchScoreTransport();
  ~FetchScoreTransport() override;
  FetchScoreTransport(const FetchScoreTransport&) = delete;
  FetchScoreTransport& operator=(const FetchScoreTransport&) = delete;

  void send(const std::string& method, const std::string& url, std::string body, Done done) override;
  void poll() override;

  /// The page's answer to request `id` (status 0: none came).
  void answered(int id, int status, std::string body);

 private:
  int next_ = 1;
  std::map<int, Done> waiting_;
  std::vector<std::pair<Done, Answer>> ready_;
};
