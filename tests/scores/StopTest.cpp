// The built cannon-scores stopped with SIGTERM or SIGINT at each moment of its life: it ends promptly
// and cleanly, with the port closed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scores/ServiceFixture.h"

extern char** environ;

namespace scores::test {
namespace {

using Clock = std::chrono::steady_clock;

std::string ReadLog(const std::filesystem::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A port that takes connections and never says a word: a database that does not answer.
class SilentPort {
 public:
  SilentPort() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    listen(listener_, 8);
    socklen_t len = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        const int c = accept(listener_, nullptr, nullptr);
        if (c < 0) return;
        held_.push_back(c);
        ++taken_;
      }
    });
  }
  ~SilentPort() {
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
    for (const int c : held_) close(c);
  }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] int taken() const { return taken_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> held_;
  std::atomic<int> taken_{0};
  std::thread thread_;
};

/// The service running as its own process, its log in a file.
class ScoresProcess {
 public:
  ScoresProcess(const std::filesystem::path& folder, std::vector<std::string> args)
      : log_(folder / ("log" + std::to_string(++made_))) {
    args.insert(args.begin(), {std::string(CANNON_BUILD_DIR) + "/cannon-scores", "--port", "0", "--log",
                               log_.string(), "--resources", CANNON_SOURCE_RESOURCES});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  }
  ~ScoresProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ScoresProcess(const ScoresProcess&) = delete;
  ScoresProcess& operator=(const ScoresProcess&) = delete;

  [[nodiscard]] std::string log() const { return ReadLog(log_); }

  /// The port of its "start" line, once it serves; 0 when none came in time.
  int servingPort(std::chrono::seconds patience) const {
    for (const auto until = Clock::now() + patience; Clock::now() < until;) {
      std::istringstream lines(log());
      for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == "start") return j.value("port", 0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  void signal(int sig) const { kill(pid_, sig); }

  /// How it ended (a waitpid status), or nothing when it still runs after `patience`.
  std::optional<int> end(std::chrono::seconds patience) {
    for (const auto until = Clock::now() + patience; Clock::now() < until;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

 private:
  static inline int made_ = 0;
  std::filesystem::path log_;
  pid_t pid_ = -1;
};

struct StopTest : ::testing::Test {
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("scores-stop-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
};

// Generous: a sanitizer build on a busy machine. A service that does not stop waits for the database
// without end.
constexpr std::chrono::seconds kPatience{20};

const int kSignals[] = {SIGTERM, SIGINT};

TEST_F(StopTest, AStopWhileStartUpWaitsForTheDatabaseEndsItAtOnce) {
  // The service stopped before it serves has done what it was asked; a migration asked for on its own
  // has not.
  const struct {
    int signal;
    bool migrate;
    int status;
  } cases[] = {{SIGTERM, false, 0}, {SIGINT, false, 0}, {SIGTERM, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.migrate ? " during --migrate" : ""));
    SilentPort database;
    std::vector<std::string> args = {
        "--db", "postgresql://cannon@127.0.0.1:" + std::to_string(database.port()) + "/board"};
    if (c.migrate) args.push_back("--migrate");
    ScoresProcess service(folder, args);
    for (const auto until = Clock::now() + kPatience; database.taken() == 0 && Clock::now() < until;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(database.taken(), 0) << "the service never reached its database";
    service.signal(c.signal);
    const std::optional<int> status = service.end(kPatience);
    ASSERT_TRUE(status) << "still waiting for the database after the stop";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == c.status) << "status " << *status;
    EXPECT_NE(service.log().find("\"during\":\"start-up\""), std::string::npos) << service.log();
  }
}

TEST_F(StopTest, AStopWhileItServesEndsItWithThePortClosed) {
  for (const int sig : kSignals) {
    SCOPED_TRACE(strsignal(sig));
    ScoresProcess service(folder, {"--db", (folder / (std::to_string(sig) + ".sqlite")).string()});
    const int port = service.servingPort(kPatience);
    ASSERT_GT(port, 0) << service.log();
    httplib::Client client("127.0.0.1", port);
    bool answered = false;
    for (const auto until = Clock::now() + kPatience; !answered && Clock::now() < until;) {
      const auto r = client.Get("/healthz");
      answered = r && r->status == 200;
    }
    ASSERT_TRUE(answered);
    service.signal(sig);
    const std::optional<int> status = service.end(kPatience);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    EXPECT_FALSE(Listening(port));
    EXPECT_NE(service.log().find("\"event\":\"stop\""), std::string::npos) << service.log();
  }
}

}  // namespace
}  // namespace scores::test
