/*
 * Runs the service's SQL over one libpqxx connection, with parameters sent as text and results
 * copied out as optional strings. BeginExclusive opens a transaction that later Query and Execute
 * calls join until Commit or Rollback ends it; without one, each call opens and commits its own.
 * libpqxx failures leave as DatabaseError with a one-line message, except in Rollback, which
 * swallows them.
 */
#include "app/scores/PostgresConnection.h"

#include <pqxx/pqxx>

#include <set>

namespace scores {

namespace {

// Text parameters go to the server untyped, so it reads each by the column or expression it meets.
std::vector<std::string> AsText(const std::vector<SqlValue>& params) {
  std::vector<std::string> out;
  out.reserve(params.size());
  for (const SqlValue& p : params) {
    if (const auto* n = std::get_if<std::int64_t>(&p)) {
      out.push_back(std::to_string(*n));
    } else {
      out.push_back(std::get<std::string>(p));
    }
  }
  return out;
}

// SQL NULL becomes nullopt and so stays distinct from an empty string. The text is copied, so the
// rows outlive the libpqxx result.
std::vector<SqlRow> Rows(const pqxx::result& result) {
  std::vector<SqlRow> rows;
  rows.reserve(result.size());
  for (const auto& r : result) {
    SqlRow row;
    for (const auto& field : r) {
      if (field.is_null()) {
        row.emplace_back(std::nullopt);
      } else {
        row.emplace_back(field.c_str());
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// libpqxx's messages can run over several lines; the log wants one.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// Prepared statements belong to one server session, so the set of their names lives beside the
// connection. The transaction refers to the connection and has to end before it closes.
struct PostgresConnection::Session {
  std::unique_ptr<pqxx::connection> connection;
  std::unique_ptr<pqxx::work> transaction;
  std::set<std::string> prepared;
};

PostgresConnection::PostgresConnection(const std::string& address) {
  session_ = std::make_unique<Session>();
  try {
    session_->connection = std::make_unique<pqxx::connection>(address);
  } catch (const std::exception& e) {
    throw DatabaseError("cannot connect to PostgreSQL: " + OneLine(e.what()));
  }
}

PostgresConnection::~PostgresConnection() {
  session_->transaction.reset();
  session_->connection.reset();
}

std::vector<SqlRow> PostgresConnection::Query(const std::string& sql, const std::vector<SqlValue>& params) {
  try {
    std::string name = "s" + std::to_string(std::hash<std::string>{}(sql));
    // A statement is prepared at its first use on this connection. The name is taken back if
    // prepare fails, or the next call would skip preparing and run a statement the server does not
    // have.
    if (session_->prepared.insert(name).second) {
      try {
        session_->connection->prepare(name, sql);
      } catch (...) {
        session_->prepared.erase(name);
        throw;
      }
    }
    const std::vector<std::string> text = AsText(params);
    const auto dynamic = pqxx::prepare::make_dynamic_params(text);
    if (session_->transaction) return Rows(session_->transaction->exec_prepared(name, dynamic));
    pqxx::work work(*session_->connection);
    pqxx::result result = work.exec_prepared(name, dynamic);
    // Query also carries INSERT and UPDATE with RETURNING, and a work destroyed without a commit
    // rolls back. Rows are handed out only once the commit has succeeded.
    work.commit();
    return Rows(result);
  } catch (const pqxx::failure& e) {
    throw DatabaseError("PostgreSQL: " + OneLine(e.what()));
  }
}

void PostgresConnection::Execute(const std::string& sql) {
  try {
    if (session_->transaction) {
      session_->transaction->exec(sql);
      return;
    }
    pqxx::work work(*session_->connection);
    work.exec(sql);
    work.commit();
  } catch (const pqxx::failure& e) {
    throw DatabaseError("PostgreSQL: " + OneLine(e.what()));
  }
}

// The advisory lock is tied to the transaction: the server frees it at commit or rollback, and
// also when the connection is lost.
void PostgresConnection::BeginExclusive() {
  try {
    session_->transaction = std::make_unique<pqxx::work>(*session_->connection);
    // Every process of the service takes this one lock before it looks at the schema.
    session_->transaction->exec("SELECT pg_advisory_xact_lock(727274)");
  } catch (const pqxx::failure& e) {
    session_->transaction.reset();
    throw DatabaseError("PostgreSQL: " + OneLine(e.what()));
  }
}

void PostgresConnection::Commit() {
  try {
    if (session_->transaction) session_->transaction->commit();
    session_->transaction.reset();
  } catch (const pqxx::failure& e) {
    // Dropped even after a failed commit, or later statements would join a finished transaction.
    session_->transaction.reset();
    throw DatabaseError("PostgreSQL: " + OneLine(e.what()));
  }
}

// Called while another error is being handled, as in ScoreStore::Migrate, so a failing abort must
// not replace that error. The transaction is dropped either way.
void PostgresConnection::Rollback() noexcept {
  try {
    if (session_->transaction) session_->transaction->abort();
  } catch (...) {
  }
  session_->transaction.reset();
}

bool PostgresConnection::Broken() const noexcept {
  return !session_->connection || !session_->connection->is_open();
}

}  // namespace scores
