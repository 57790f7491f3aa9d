#pragma once

#include <functional>
#include <string>

/// How the game talks to the score service: requests go out in the background (a thread of their own
/// on the desktop, the browser's fetch() on the web) and their answers come back on the game's thread,
/// from poll(), so no frame ever waits for the network.
class ScoreTransport {
 public:
  struct Answer {
    /// The HTTP status; 0 when no answer came (no connection, a time-out, a refused address).
    int status = 0;
    std::string body;
    /// Why no answer came, for the log.
    std::string error;
  };
  using Done = std::function<void(Answer)>;

  virtual ~ScoreTransport() = default;
  /// Starts `method` ("GET", "POST") on `url` with a JSON `body` (POST only); `done` runs from poll().
  virtual void send(const std::string& method, const std::string& url, std::string body, Done done) = 0;
  /// Hands the answers that came since the last call to their requests' `done`.
  virtual void poll() = 0;
};
