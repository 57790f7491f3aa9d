#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace scores {

/// A statement parameter: always bound, never spliced into the statement's text.
using SqlValue = std::variant<std::int64_t, std::string>;
/// One result row, each column as text (empty for NULL).
using SqlRow = std::vector<std::optional<std::string>>;

/// A database failure; the message is one line for the log.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One connection to the board's database. The statements are the same text on every kind: parameters
/// are written $1, $2 ... in the order they first appear, which SQLite and PostgreSQL both read.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  /// Runs one statement as a prepared statement (kept for the connection's life) and returns its rows.
  virtual std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) = 0;
  /// Runs a statement without parameters or results (schema changes).
  virtual void Execute(const std::string& sql) = 0;
  /// Opens a transaction that no other process can run beside, for the schema's migration.
  virtual void BeginExclusive() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() noexcept = 0;
  /// Whether the connection is lost and should be replaced.
  [[nodiscard]] virtual bool Broken() const noexcept = 0;
};

}  // namespace scores
