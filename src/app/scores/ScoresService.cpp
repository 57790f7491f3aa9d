/*
 * Builds the service from the bottom up (database, store, schema, verifier pool, submissions, HTTP
 * server), each part holding references to earlier ones. A caller runs Bind(), then Serve() or
 * Start(). Shutdown goes the other way: HTTP ends first, then the verifier pool, since submissions
 * in flight still need it.
 */
#include "app/scores/ScoresService.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/scores/UtcDate.h"

namespace scores {

ScoresService::ScoresService(const ScoresOptions& options, const VerifyPool::VerifierFactory& makeVerifier,
                             std::ostream& log)
    : options_(options), log_(log), admin_(AdminToken::Load(options.adminTokenFile)) {
  const std::string db = options_.Database();
  if (!SqlPool::IsPostgres(db)) {
    const std::filesystem::path folder = std::filesystem::path(db).parent_path();
    std::error_code ec;
    // The error_code form keeps a folder that cannot be made from throwing here.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  }
  // hardware_concurrency() may return 0. With 8 cores and no flags: 8 workers, a queue of 32, a
  // pool size of 12 for SQL and 48 HTTP threads.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = options_.workers ? options_.workers : cores;
  const std::size_t queue = options_.queue ? options_.queue : 4 * workers;
  sql_ = std::make_unique<SqlPool>(SqlPool::FactoryFor(db), workers + 4);
  store_ = std::make_unique<ScoreStore>(*sql_);
  const int before = store_->Migrate();
  if (before != ScoreStore::kSchemaVersion) {
    log_.Event("migrate", {{"from", before}, {"to", ScoreStore::kSchemaVersion}});
  }
  // Leaves the server and verifier pool null: Bind() throws, Stop() does nothing, and Serve() must
  // not be called.
  if (options_.migrateOnly) return;
  pool_ = std::make_unique<VerifyPool>(
      makeVerifier, workers, queue,
      std::chrono::milliseconds(static_cast<long long>(options_.timeLimitSeconds * 1000)));
  SubmitRequest::Limits limits;
  limits.maxBodyBytes = options_.maxBodyBytes;
  limits.maxReplayBytes = options_.maxReplayBytes;
  submissions_ = std::make_unique<RunSubmissions>(*store_, *pool_, limits, [] { return UtcDate::Today(); });
  ScoresServer::Settings settings;
  settings.maxBodyBytes = options_.maxBodyBytes;
  settings.submitsPerMinute = options_.submitsPerMinute;
  settings.readsPerMinute = options_.readsPerMinute;
  // A waiting submission holds its thread, so 8 stay free for other requests when workers and
  // queue are full.
  settings.threads = workers + queue + 8;
  server_ = std::make_unique<ScoresServer>(settings, *submissions_, *store_, *pool_, admin_, log_);
}

ScoresService::~ScoresService() {
  // Destroying a std::thread that is still joinable would end the program.
  if (thread_.joinable()) {
    Stop();
    Join();
  }
}

int ScoresService::Bind() {
  if (!server_) throw std::runtime_error("the service was only migrating");
  port_ = server_->Bind(options_.host, options_.port);
  if (port_ < 0) {
    throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
  }
  return port_;
}

bool ScoresService::Serve() {
  const std::string db = options_.Database();
  // A PostgreSQL address is logged only as "postgresql", since it can carry login details.
  log_.Event("start", {{"host", options_.host},
                       {"port", port_},
                       {"db", SqlPool::IsPostgres(db) ? std::string("postgresql") : db},
                       {"workers", pool_->workers()},
                       {"removal", admin_.configured()}});
  const bool ok = server_->Run();
  // The HTTP side has answered every request it took; the workers are idle or finishing.
  pool_->Stop();
  log_.Event("stop");
  return ok;
}

void ScoresService::Start() {
  thread_ = std::thread([this] { Serve(); });
}

void ScoresService::Stop() {
  if (server_) server_->Stop();
}

void ScoresService::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace scores
