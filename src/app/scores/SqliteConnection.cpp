#include "app/scores/SqliteConnection.h"

#include <sqlite3.h>

namespace scores {

SqliteConnection::SqliteConnection(const std::string& file) {
  const int rc = sqlite3_open_v2(file.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still leave a handle, which has to be closed. The message belongs to that
    // handle, so it is copied first.
    const std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError("cannot open " + file + ": " + reason);
  }
  // Other processes may be writing: wait for them rather than fail at once.
  sqlite3_busy_timeout(db_, 10000);
  Execute("PRAGMA journal_mode=WAL");
  Execute("PRAGMA synchronous=FULL");
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: sqlite3_close refuses to close a handle that still has some.
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void SqliteConnection::fail(const std::string& what) const {
  throw DatabaseError(what + ": " + sqlite3_errmsg(db_));
}

std::vector<SqlRow> SqliteConnection::Query(const std::string& sql, const std::vector<SqlValue>& params) {
  // A reference into the map: a new text starts as null, and the prepare below fills the entry in
  // place.
  sqlite3_stmt*& stmt = statements_[sql];
  if (!stmt &&
      sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    statements_.erase(sql);
    fail("cannot prepare a statement");
  }
  sqlite3_reset(stmt);
  // A reset keeps the old bindings, so they are cleared separately.
  sqlite3_clear_bindings(stmt);
  if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(params.size())) {
    throw DatabaseError("a statement got the wrong number of parameters");
  }
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite counts parameters from 1, so params[0] is bound at 1. A parameter used twice in the
    // text has one index and takes one value.
    const int at = static_cast<int>(i) + 1;
    int rc = SQLITE_OK;
    if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
      rc = sqlite3_bind_int64(stmt, at, *n);
    } else {
      const std::string& s = std::get<std::string>(params[i]);
      rc = sqlite3_bind_text(stmt, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail("cannot bind a parameter");
  }
  std::vector<SqlRow> rows;
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      // Copied before the reset, which is another call on the handle and may change its message.
      const std::string reason = sqlite3_errmsg(db_);
      sqlite3_reset(stmt);
      throw DatabaseError("statement failed: " + reason);
    }
    SqlRow row;
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
        row.emplace_back(std::nullopt);
      } else {
        // The text is fetched before its length, because the fetch may convert the value: an
        // integer 42 becomes "42", two bytes long.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
      }
    }
    rows.push_back(std::move(row));
  }
  sqlite3_reset(stmt);
  return rows;
}

void SqliteConnection::Execute(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error ? error : "unknown error";
    sqlite3_free(error);
    throw DatabaseError("statement failed: " + reason);
  }
}

void SqliteConnection::BeginExclusive() {
  // Takes the write lock now rather than at the first write, so a second process waits here, up to
  // the busy timeout.
  Execute("BEGIN IMMEDIATE");
}
void SqliteConnection::Commit() {
  Execute("COMMIT");
}
void SqliteConnection::Rollback() noexcept {
  // The result is ignored: after some errors SQLite has already rolled back, and this then fails
  // harmlessly.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace scores
