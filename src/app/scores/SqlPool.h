#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/scores/SqlConnection.h"

namespace scores {

/// A few connections to one database, each used by one thread at a time. A lost connection is replaced
/// on its next use, so a database restart costs the requests in flight, never the service.
class SqlPool {
 public:
  using Factory = std::function<std::unique_ptr<SqlConnection>()>;

  /// Opens one connection at once, so a wrong address fails at start; the rest open as they are needed.
  SqlPool(Factory factory, std::size_t size);

  /// For `--db`: a `postgresql://` or `postgres://` address, else a SQLite file.
  [[nodiscard]] static Factory FactoryFor(const std::string& db);
  /// Whether `--db` names a PostgreSQL server.
  [[nodiscard]] static bool IsPostgres(const std::string& db);

  /// Runs `work` on a free connection (waiting for one if all are busy). A DatabaseError from a lost
  /// connection is retried once on a new one.
  template <typename Work>
  auto With(Work&& work) -> decltype(work(std::declval<SqlConnection&>())) {
    for (int attempt = 0;; ++attempt) {
      std::unique_ptr<SqlConnection> c = take();
      try {
        auto result = work(*c);
        give(std::move(c));
        return result;
      } catch (const DatabaseError&) {
        if (!c->Broken()) {
          give(std::move(c));
          throw;
        }
        give(nullptr);
        if (attempt > 0) throw;
      } catch (...) {
        give(std::move(c));
        throw;
      }
    }
  }

 private:
  std::unique_ptr<SqlConnection> take();
  void give(std::unique_ptr<SqlConnection> c);

  Factory factory_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
  std::size_t out_ = 0;
  const std::size_t size_;
};

}  // namespace scores
