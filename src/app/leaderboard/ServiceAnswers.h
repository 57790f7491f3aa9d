#pragma once

#include <optional>
#include <string>
#include <vector>

/// What the score service's answers say, read as hostile text: bounded in size, every field checked,
/// names and reasons cut to one printable line.
class ServiceAnswers {
 public:
  struct Entry {
    int rank = 0;
    std::string name;
    int points = 0;
    int level = 0;
    /// The service's path to the run's replay ("/v1/replays/<key>"), or empty when it cannot be watched.
    std::string replay;
  };
  struct Board {
    std::vector<Entry> entries;
    /// The player's own place, when they are on the board.
    std::optional<Entry> player;
  };
  /// A run the service took.
  struct Taken {
    int points = 0;
    int rank = 0;
    /// "all" or "daily/2027-01-02".
    std::string board;
  };

  /// The most entries one board answer may hold.
  static constexpr std::size_t kMostEntries = 100;

  /// A board, or nothing with `why` set.
  [[nodiscard]] static std::optional<Board> ReadBoard(const std::string& body, std::string& why);
  [[nodiscard]] static std::optional<Taken> ReadTaken(const std::string& body);
  /// The `error` line of a refusal, or a line made from the status when there is none.
  [[nodiscard]] static std::string Reason(int status, const std::string& body);
  /// `text` as one printable line of at most `most` characters (UTF-8 kept whole).
  [[nodiscard]] static std::string OneLine(const std::string& text, std::size_t most);
};
