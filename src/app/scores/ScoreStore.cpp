/*
 * Keeps runs in one SQL table and answers the boards from it, each method borrowing a connection
 * through pool_.With. Migrate has to run first, as it creates the table. Two hashes identify a
 * run: content_key is the primary key and decides whether a run counts, while bytes_key finds a
 * file seen before. Removal only sets a flag, so a removed run leaves the boards but still blocks
 * a second submission.
 */
#include "app/scores/ScoreStore.h"

#include <string>

namespace scores {

namespace {

// One list of steps per schema version; step i takes the schema from version i to i + 1. Types are the
// ones both databases read alike (the replay is kept as base64 text for that reason).
const std::vector<std::vector<std::string>>& Migrations() {
  // Add new versions at the end: a database already past a step does not run it again, so editing
  // an old step would leave existing tables unchanged. kSchemaVersion must not exceed the number
  // of steps, or steps.at throws in Migrate.
  static const std::vector<std::vector<std::string>> steps = {
      {
          "CREATE TABLE runs ("
          " content_key TEXT PRIMARY KEY,"
          " bytes_key TEXT NOT NULL,"
          " name TEXT NOT NULL,"
          " points BIGINT NOT NULL,"
          " screws BIGINT NOT NULL,"
          " level BIGINT NOT NULL,"
          " daily TEXT NOT NULL,"
          " game_version TEXT NOT NULL,"
          " replay TEXT NOT NULL,"
          " submitted_ms BIGINT NOT NULL,"
          " removed BIGINT NOT NULL DEFAULT 0)",
          "CREATE INDEX runs_by_points ON runs (removed, points DESC, submitted_ms)",
          "CREATE INDEX runs_by_day ON runs (daily, removed, points DESC, submitted_ms)",
          "CREATE INDEX runs_by_name ON runs (name, removed)",
          "CREATE INDEX runs_by_bytes ON runs (bytes_key)",
      },
  };
  return steps;
}

// Each player's best listed run on a board, ranked. `filter` picks the board's runs.
std::string Ranked(const std::string& filter) {
  // ROW_NUMBER keeps one run per name, the earliest among equal points. RANK then gives ties one
  // place and skips the next: 500, 500, 300 rank 1, 1, 3. Entry reads these columns by position,
  // so their order matters.
  return "SELECT name, points, level, content_key, submitted_ms, RANK() OVER (ORDER BY points DESC) AS place"
         " FROM (SELECT name, points, level, content_key, submitted_ms, ROW_NUMBER() OVER"
         " (PARTITION BY name ORDER BY points DESC, submitted_ms, content_key) AS nth"
         " FROM runs WHERE removed = 0" +
         filter + ") mine WHERE nth = 1";
}

const std::string kAllDays = "";
// Joined onto the WHERE clause, hence the leading AND. It takes $1, so Top and Player pass the day
// first and number their own parameter $2.
const std::string kOneDay = " AND daily = $1";

// NULL counts as 0; text that does not begin with a number makes stoll throw.
std::int64_t Number(const std::optional<std::string>& text) {
  return text ? std::stoll(*text) : 0;
}

BoardEntry Entry(const SqlRow& row) {
  BoardEntry e;
  e.name = row.at(0).value_or("");
  e.points = Number(row.at(1));
  e.level = Number(row.at(2));
  e.key = row.at(3).value_or("");
  e.rank = Number(row.at(5));
  return e;
}

}  // namespace

int ScoreStore::Migrate() {
  return pool_.With([](SqlConnection& c) {
    // The exclusive transaction opens before the version is read: a second process starting up
    // waits here, then finds the new version and has no steps left. Steps and version row commit
    // together, so a failure leaves the old schema in place.
    c.BeginExclusive();
    try {
      c.Execute("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
      const auto rows = c.Query("SELECT version FROM schema_version", {});
      const int found = rows.empty() ? 0 : static_cast<int>(Number(rows.front().at(0)));
      if (found > kSchemaVersion) {
        throw DatabaseError("the database's schema is version " + std::to_string(found) +
                            ", newer than this program's " + std::to_string(kSchemaVersion));
      }
      const auto& steps = Migrations();
      // Going from version 0 to 2 would run steps 0 and 1.
      for (int v = found; v < kSchemaVersion; ++v) {
        for (const std::string& statement : steps.at(static_cast<size_t>(v))) c.Execute(statement);
      }
      if (rows.empty()) {
        c.Query("INSERT INTO schema_version (version) VALUES ($1)", {std::int64_t{kSchemaVersion}});
      } else if (found != kSchemaVersion) {
        c.Query("UPDATE schema_version SET version = $1", {std::int64_t{kSchemaVersion}});
      }
      c.Commit();
      return found;
    } catch (...) {
      c.Rollback();
      throw;
    }
  });
}

ScoreStore::Added ScoreStore::Add(const StoredRun& run) {
  return pool_.With([&](SqlConnection& c) {
    const auto inserted = c.Query(
        "INSERT INTO runs (content_key, bytes_key, name, points, screws, level, daily, game_version, replay,"
        " submitted_ms) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"
        " ON CONFLICT (content_key) DO NOTHING RETURNING content_key",
        {run.key, run.bytesKey, run.name, run.points, run.screws, run.level, run.daily, run.version,
         run.replay, run.submittedMs});
    // RETURNING yields a row only if the insert took place, so the primary key settles races
    // between processes. On a conflict the stored row tells a listed run from a removed one.
    if (!inserted.empty()) return Added::Added;
    const auto there = c.Query("SELECT removed FROM runs WHERE content_key = $1", {run.key});
    return !there.empty() && Number(there.front().at(0)) != 0 ? Added::Removed : Added::Duplicate;
  });
}

std::optional<ScoreStore::Added> ScoreStore::Known(const std::string& bytesKey) {
  return pool_.With([&](SqlConnection& c) -> std::optional<Added> {
    // bytes_key is not unique, so several rows may match; a removed one sorts first and wins over
    // a listed one.
    const auto rows =
        c.Query("SELECT removed FROM runs WHERE bytes_key = $1 ORDER BY removed DESC LIMIT 1", {bytesKey});
    if (rows.empty()) return std::nullopt;
    return Number(rows.front().at(0)) != 0 ? Added::Removed : Added::Duplicate;
  });
}

std::vector<BoardEntry> ScoreStore::Top(const std::string& daily, std::int64_t top) {
  return pool_.With([&](SqlConnection& c) {
    std::vector<SqlRow> rows;
    if (daily.empty()) {
      // Places are worked out before LIMIT cuts the list. Players tied on a place are listed by
      // earlier submission, then by key, which keeps the order stable between calls.
      rows = c.Query(Ranked(kAllDays) + " ORDER BY place, submitted_ms, content_key LIMIT $1", {top});
    } else {
      rows = c.Query(Ranked(kOneDay) + " ORDER BY place, submitted_ms, content_key LIMIT $2", {daily, top});
    }
    std::vector<BoardEntry> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(Entry(r));
    return out;
  });
}

std::optional<BoardEntry> ScoreStore::Player(const std::string& daily, const std::string& name) {
  return pool_.With([&](SqlConnection& c) -> std::optional<BoardEntry> {
    std::vector<SqlRow> rows;
    // The name is filtered outside the ranking; inside it, the player would be ranked alone and
    // come out first every time.
    if (daily.empty()) {
      rows = c.Query("SELECT * FROM (" + Ranked(kAllDays) + ") board WHERE name = $1", {name});
    } else {
      rows = c.Query("SELECT * FROM (" + Ranked(kOneDay) + ") board WHERE name = $2", {daily, name});
    }
    if (rows.empty()) return std::nullopt;
    return Entry(rows.front());
  });
}

std::optional<std::string> ScoreStore::Replay(const std::string& key) {
  return pool_.With([&](SqlConnection& c) -> std::optional<std::string> {
    const auto rows = c.Query("SELECT replay FROM runs WHERE content_key = $1 AND removed = 0", {key});
    if (rows.empty()) return std::nullopt;
    return rows.front().at(0).value_or("");
  });
}

bool ScoreStore::Remove(const std::string& key) {
  return pool_.With([&](SqlConnection& c) {
    // Matching removed = 0 makes a repeated call return false, as for an unknown key. The row
    // stays, so Add and Known can still answer Removed.
    return !c.Query(
                 "UPDATE runs SET removed = 1 WHERE content_key = $1 AND removed = 0 RETURNING content_key",
                 {key})
                .empty();
  });
}

void ScoreStore::Ping() {
  // Reads no table, so the statement works even before Migrate has created one.
  pool_.With([](SqlConnection& c) { return c.Query("SELECT 1", {}); });
}

}  // namespace scores
