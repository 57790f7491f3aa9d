#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/scores/SqlPool.h"

namespace scores {

/// A verified run as the board keeps it.
struct StoredRun {
  /// The run's identity (from what the replay holds), the table's primary key.
  std::string key;
  /// The submitted file's own hash, so the same file sent again is known before it is played.
  std::string bytesKey;
  std::string name;
  std::int64_t points = 0;
  std::int64_t screws = 0;
  std::int64_t level = 0;
  /// "YYYY-MM-DD" for a daily run, empty otherwise.
  std::string daily;
  std::string version;
  /// The replay file, base64.
  std::string replay;
  std::int64_t submittedMs = 0;
};

/// One line of a board: a player's best run there.
struct BoardEntry {
  std::int64_t rank = 0;
  std::string name;
  std::int64_t points = 0;
  std::int64_t level = 0;
  std::string key;
};

/// The board's tables and every query on them, the same text on SQLite and PostgreSQL.
class ScoreStore {
 public:
  /// The schema this program reads and writes.
  static constexpr int kSchemaVersion = 1;

  explicit ScoreStore(SqlPool& pool) : pool_(pool) {}

  /// Creates or upgrades the schema under an exclusive lock, so several processes starting at once
  /// migrate it once. Returns the version found before; throws DatabaseError for a schema newer than
  /// this program.
  int Migrate();

  enum class Added { Added, Duplicate, Removed };
  /// Adds a run unless one with the same key is there (listed, or removed by an administrator). Two
  /// processes adding the same run at once add it once: the key is the table's primary key.
  Added Add(const StoredRun& run);
  /// Whether a file with that hash was stored already (Duplicate, or Removed), before playing it again.
  [[nodiscard]] std::optional<Added> Known(const std::string& bytesKey);

  /// The best `top` players of the all-time board (`daily` empty) or of that day's board. A player is
  /// listed once, with their best run; equal points share a rank, the earlier run first.
  [[nodiscard]] std::vector<BoardEntry> Top(const std::string& daily, std::int64_t top);
  /// That player's line on the board, if they have one.
  [[nodiscard]] std::optional<BoardEntry> Player(const std::string& daily, const std::string& name);
  /// A listed run's replay (base64).
  [[nodiscard]] std::optional<std::string> Replay(const std::string& key);
  /// Takes a run off every board for good; false when no listed run has that key.
  bool Remove(const std::string& key);
  /// Throws DatabaseError when the database does not answer.
  void Ping();

 private:
  SqlPool& pool_;
};

}  // namespace scores
