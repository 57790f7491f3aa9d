#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/encoding/Base64.h"
#include "app/scores/PostgresConnection.h"
#include "app/scores/ScoresService.h"
#include "scores/FakeVerifier.h"

namespace scores::test {

/// Where the PostgreSQL server started for the tests listens, or empty when these tests run outside
/// CTest (which starts it: the ScoresPostgres fixture).
inline std::string PostgresAddress() {
  const char* file = std::getenv("CANNON_SCORES_PG_ADDRESS_FILE");
  if (!file) return "";
  std::ifstream in(file);
  std::string address;
  std::getline(in, address);
  return address;
}

/// Whether something still takes connections on the port (a bound socket does, even with no one
/// answering).
inline bool Listening(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool taken = connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return taken;
}

/// The same suite on each database: a fresh SQLite file, or a fresh schema on the test server.
class ServiceTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    FakeVerifier::Played() = 0;
    folder_ =
        std::filesystem::temp_directory_path() / ("scores-test-" + std::to_string(getpid()) + "-" +
                                                  std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
    if (GetParam() == "sqlite") {
      db_ = (folder_ / "board.sqlite").string();
    } else {
      const std::string base = PostgresAddress();
      if (base.empty()) {
        if (std::getenv("CANNON_SCORES_PG_ADDRESS_FILE"))
          FAIL() << "the test PostgreSQL server did not start";
        GTEST_SKIP() << "no PostgreSQL test server (ctest starts one)";
      }
      schema_ = "t" + std::to_string(getpid()) + "_" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this) % 100000);
      PostgresConnection(base).Execute("CREATE SCHEMA " + schema_);
      db_ = base + "?options=-csearch_path%3D" + schema_;
      base_ = base;
    }
  }

  void TearDown() override {
    service_.reset();
    if (!schema_.empty()) PostgresConnection(base_).Execute("DROP SCHEMA " + schema_ + " CASCADE");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  ScoresOptions Options() const {
    ScoresOptions o;
    o.port = 0;
    o.db = db_;
    o.workers = 2;
    o.queue = 16;
    o.timeLimitSeconds = 5;
    o.submitsPerMinute = 100000;
    o.readsPerMinute = 100000;
    return o;
  }

  /// Starts the service on a free port and waits until it answers.
  void Start(const ScoresOptions& o) {
    service_.reset();
    log_ = std::make_unique<std::ostringstream>();
    service_ = std::make_unique<ScoresService>(
        o, [] { return std::make_unique<FakeVerifier>(); }, *log_);
    port_ = service_->Bind();
    service_->Start();
    for (int i = 0; i < 500; ++i) {
      if (Client().Get("/healthz")) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the service did not answer";
  }
  void Start() { Start(Options()); }

  /// Stops the service, waiting for what it has in hand; returns its log.
  std::string Stop() {
    service_->Stop();
    service_->Join();
    service_.reset();
    return log_->str();
  }

  httplib::Client Client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(30, 0);
    return c;
  }

  struct Answer {
    int status = 0;
    nlohmann::json body;
    std::string raw;
  };

  static Answer From(const httplib::Result& r) {
    Answer a;
    if (!r) return a;
    a.status = r->status;
    a.raw = r->body;
    a.body = nlohmann::json::parse(r->body, nullptr, false);
    return a;
  }

  Answer PostBody(const std::string& body) const {
    return From(Client().Post("/v1/runs", body, "application/json"));
  }

  Answer Submit(const std::string& name, const nlohmann::json& run) const {
    return PostBody(nlohmann::json{{"name", name}, {"replay", Base64::Encode(run.dump())}}.dump());
  }

  Answer Get(const std::string& path) const { return From(Client().Get(path)); }

  /// A run the fake verifier reproduces; `salt` tells runs with equal results apart.
  static nlohmann::json Run(int points, int level = 2, const std::string& salt = "") {
    return {{"points", points}, {"screws", points / 5}, {"level", level}, {"salt", salt}};
  }

  std::filesystem::path folder_;
  std::string db_;
  std::string base_;
  std::string schema_;
  std::unique_ptr<std::ostringstream> log_;
  std::unique_ptr<ScoresService> service_;
  int port_ = 0;
};

}  // namespace scores::test
