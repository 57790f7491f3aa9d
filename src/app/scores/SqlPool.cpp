/*
 * Lends out connections, at most size_ at a time: take() hands over an idle one or opens another,
 * and give() takes it back or, for a null pointer, only frees its place. Both change idle_ and
 * out_ under one mutex, and each successful take() needs exactly one give().
 */
#include "app/scores/SqlPool.h"

#include "app/scores/PostgresConnection.h"
#include "app/scores/SqliteConnection.h"

namespace scores {

SqlPool::SqlPool(Factory factory, std::size_t size)
    : factory_(std::move(factory)), size_(size < 1 ? 1 : size) {
  idle_.push_back(factory_());
}

bool SqlPool::IsPostgres(const std::string& db) {
  return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

SqlPool::Factory SqlPool::FactoryFor(const std::string& db) {
  if (IsPostgres(db)) return [db] { return std::make_unique<PostgresConnection>(db); };
  return [db] { return std::make_unique<SqliteConnection>(db); };
}

std::unique_ptr<SqlConnection> SqlPool::take() {
  std::unique_lock<std::mutex> lock(mutex_);
  freed_.wait(lock, [this] { return !idle_.empty() || out_ < size_; });
  // Counted before the lock is released, so threads opening connections at once cannot together
  // pass size_.
  ++out_;
  if (!idle_.empty()) {
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return c;
  }
  lock.unlock();
  try {
    return factory_();
  } catch (...) {
    std::lock_guard<std::mutex> relock(mutex_);
    // Without this a failed open would cost the pool a place for good.
    --out_;
    freed_.notify_one();
    throw;
  }
}

void SqlPool::give(std::unique_ptr<SqlConnection> c) {
  std::lock_guard<std::mutex> lock(mutex_);
  --out_;
  if (c) idle_.push_back(std::move(c));
  freed_.notify_one();
}

}  // namespace scores
