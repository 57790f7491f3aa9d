// The game's client against the real cannon-scores (SQLite, its real verifier processes) on 127.0.0.1:
// a run sent while the service is down waits and goes once it is back; a bent run is refused and told
// once; the board shows the run and hands its replay back.
#ifdef CANNON_HAS_SCORES
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include "app/leaderboard/HttpScoreTransport.h"
#include "app/leaderboard/ScoreClient.h"
#include "app/replay/ReplayFile.h"
#include "app/scores/ScoresService.h"
#include "app/scores/VerifierProcess.h"
#include "leaderboard/LeaderboardFakes.h"
#include "texts/Texts.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ClientAndServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Texts::SetCurrent(Language::English);
    folder_ = fs::temp_directory_path() / ("client-service-" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    StopService();
    client_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  /// A run of the built-in player, recorded by the headless game.
  std::vector<std::uint8_t> Record(int seed) {
    const fs::path replay = folder_ / ("run" + std::to_string(seed) + ".replay");
    const std::string command = std::string(CANNON_BUILD_DIR) +
                                "/cannon-sim --scene Scene1 --autoplay --quiet" + " --seconds 15 --seed " +
                                std::to_string(seed) + " --record-replay " + replay.string() + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return Read(replay);
  }

  /// The service on `port` (0: a free one), its database in the test's folder; returns the port.
  int StartService(int port) {
    scores::ScoresOptions o;
    o.port = port;
    o.db = (folder_ / "board.sqlite").string();
    o.workers = 1;
    o.timeLimitSeconds = 300;  // a sanitizer build on a busy machine plays slowly
    o.submitsPerMinute = 100000;
    o.readsPerMinute = 100000;
    const std::vector<std::string> worker = {std::string(CANNON_BUILD_DIR) + "/cannon-scores",
                                             "--verify-worker", "--resources", CANNON_SOURCE_RESOURCES};
    service_ = std::make_unique<scores::ScoresService>(
        o, [worker] { return std::make_unique<scores::VerifierProcess>(worker); }, log_);
    const int bound = service_->Bind();
    service_->Start();
    // Serving: it answers its health check.
    httplib::Client probe("127.0.0.1", bound);
    for (int i = 0; i < 500 && !probe.Get("/healthz"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return bound;
  }
  void StopService() {
    if (!service_) return;
    service_->Stop();
    service_->Join();
    service_.reset();
  }

  void MakeClient(int port) {
    std::string why;
    client_ = std::make_unique<ScoreClient>(
        *ServiceAddress::Parse("http://127.0.0.1:" + std::to_string(port), why),
        std::make_unique<HttpScoreTransport>(2, 120), outbox_.store(), [this] { return now_; });
  }

  /// Steps the client as frames would until `done` holds, for at most `seconds` of real time.
  template <typename F>
  bool Until(F done, double seconds = 180.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      client_->update();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  fs::path folder_;
  std::ostringstream log_;
  std::unique_ptr<scores::ScoresService> service_;
  leaderboard_test::MemoryStore outbox_;
  std::unique_ptr<ScoreClient> client_;
  double now_ = 1000.0;
};

TEST_F(ClientAndServiceTest, ARunSentWhileTheServiceIsDownGoesLaterAndABentOneIsRefusedOnce) {
  const std::vector<std::uint8_t> run = Record(11);
  ASSERT_FALSE(run.empty());
  // A port the service had a moment ago: nothing listens there now.
  const int port = StartService(0);
  StopService();

  MakeClient(port);
  ASSERT_TRUE(client_->submit("Ana", run));
  ASSERT_TRUE(Until([&] { return !client_->sending(); }, 30.0) && client_->waiting() == 1u)
      << "the run left the outbox without the service";
  EXPECT_TRUE(client_->takeNotices().empty());

  // The game starts again (the outbox is on disk); the service is back on the same port.
  client_.reset();
  ASSERT_EQ(StartService(port), port);
  MakeClient(port);
  ASSERT_TRUE(Until([&] { return client_->waiting() == 0u; })) << log_.str();
  auto told = client_->takeNotices();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("rank 1"), std::string::npos) << told[0];
  EXPECT_TRUE(outbox_.items.empty());

  // The same run sent again is already there: nothing to tell.
  client_->submit("Ana", run);
  ASSERT_TRUE(Until([&] { return client_->waiting() == 0u; }));
  EXPECT_TRUE(client_->takeNotices().empty());

  // A run whose points were raised by hand is refused with its reason, told once, and not kept.
  Replay bent = ReplayFile::Decode(run);
  bent.result.points += 50;
  client_->submit("Ana", ReplayFile::Encode(bent));
  ASSERT_TRUE(Until([&] { return client_->waiting() == 0u; }));
  told = client_->takeNotices();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("refused"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("points"), std::string::npos) << told[0];
  now_ += 3600.0;
  client_->update();
  EXPECT_TRUE(client_->takeNotices().empty());

  // The board has the run once, under the name, and its replay is the run itself.
  std::optional<ServiceAnswers::Board> board;
  bool answered = false;
  client_->fetchBoard("", "Ana", [&](auto b, const std::string&) {
    board = std::move(b);
    answered = true;
  });
  ASSERT_TRUE(Until([&] { return answered; }));
  ASSERT_TRUE(board);
  ASSERT_EQ(board->entries.size(), 1u);
  EXPECT_EQ(board->entries[0].name, "Ana");
  ASSERT_TRUE(board->player);
  EXPECT_EQ(board->player->rank, 1);
  std::optional<std::vector<std::uint8_t>> copy;
  answered = false;
  client_->fetchReplay(board->entries[0].replay, [&](auto bytes, const std::string&) {
    copy = std::move(bytes);
    answered = true;
  });
  ASSERT_TRUE(Until([&] { return answered; }));
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, run);

  // Gone again: the boards say so in one line.
  StopService();
  std::string why;
  answered = false;
  client_->fetchBoard("2027-01-02", "", [&](auto b, const std::string& w) {
    board = std::move(b);
    why = w;
    answered = true;
  });
  ASSERT_TRUE(Until([&] { return answered; }, 30.0));
  EXPECT_FALSE(board);
  EXPECT_EQ(why, Texts::Get("scores.offline"));
}

}  // namespace
#endif
