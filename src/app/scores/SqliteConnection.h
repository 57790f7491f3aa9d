#pragma once

#include <map>
#include <string>

#include "app/scores/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace scores {

/// A connection to a SQLite file, in write-ahead-log mode so readers never wait for the writer; several
/// connections (and processes) may share the file.
class SqliteConnection : public SqlConnection {
 public:
  /// Opens or creates `file`; throws DatabaseError.
  explicit SqliteConnection(const std::string& file);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override;
  void Execute(const std::string& sql) override;
  void BeginExclusive() override;
  void Commit() override;
  void Rollback() noexcept override;
  [[nodiscard]] bool Broken() const noexcept override { return false; }

 private:
  [[noreturn]] void fail(const std::string& what) const;

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace scores
