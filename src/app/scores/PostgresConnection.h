#pragma once

#include <memory>
#include <string>

#include "app/scores/SqlConnection.h"

namespace scores {

/// A connection to a PostgreSQL server through libpqxx. Statements outside an explicit transaction run
/// each in a transaction of their own.
class PostgresConnection : public SqlConnection {
 public:
  /// Connects with a `postgresql://` address; throws DatabaseError.
  explicit PostgresConnection(const std::string& address);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override;
  void Execute(const std::string& sql) override;
  void BeginExclusive() override;
  void Commit() override;
  void Rollback() noexcept override;
  [[nodiscard]] bool Broken() const noexcept override;

 private:
  /// libpqxx's connection and open transaction, kept out of this header.
  struct Session;
  std::unique_ptr<Session> session_;
};

}  // namespace scores
