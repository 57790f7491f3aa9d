// The service with its real verifier processes on replays the game itself recorded.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/replay/ReplayFile.h"
#include "app/scores/VerifierProcess.h"
#include "scores/ServiceFixture.h"

namespace scores::test {
namespace {

using nlohmann::json;

// Binary mode keeps the replay's bytes as they are. A file that cannot be opened gives an empty
// string, which the callers notice.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes the replay, lets `change` edit it and encodes it again, so a bent run still arrives as a
// well-formed file and is refused for what it claims. With a `change` that does nothing, it is the
// same run written anew.
std::string Reencoded(const std::string& bytes, const std::function<void(Replay&)>& change) {
  Replay r = ReplayFile::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  change(r);
  const auto out = ReplayFile::Encode(r);
  return {out.begin(), out.end()};
}

// Puts verifiers in processes of their own where the base fixture uses FakeVerifier. It runs
// cannon-sim and cannon-scores from CANNON_BUILD_DIR, so both must be built before these tests.
class GameReplayTest : public ServiceTest {
 protected:
  /// A run of the built-in player recorded by the headless game, and the points its summary gives.
  std::string Record(int seed, int& points) {
    const auto replay = folder_ / ("run" + std::to_string(seed) + ".replay");
    const auto summary = folder_ / ("run" + std::to_string(seed) + ".json");
    const std::string command = std::string(CANNON_BUILD_DIR) +
                                "/cannon-sim --scene Scene1 --autoplay --quiet" + " --seconds 20 --seed " +
                                std::to_string(seed) + " --record-replay " + replay.string() + " --summary " +
                                summary.string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const json s = json::parse(Read(summary), nullptr, false);
    // -1 stands for a summary that does not parse or lists no runs; the test then stops at its
    // check that points are above zero.
    points = s.is_object() && !s["runs"].empty() ? s["runs"][0]["points"].get<int>() : -1;
    return Read(replay);
  }

  void StartWithGame(ScoresOptions o) {
    // The old service was given *log_ to write to, so it must be gone before the log is replaced.
    service_.reset();
    log_ = std::make_unique<std::ostringstream>();
    const std::vector<std::string> worker = {std::string(CANNON_BUILD_DIR) + "/cannon-scores",
                                             "--verify-worker", "--resources", CANNON_SOURCE_RESOURCES};
    // The worker's command is captured by value, because the service may make verifiers after this
    // function has returned.
    service_ = std::make_unique<ScoresService>(
        o, [worker] { return std::make_unique<VerifierProcess>(worker); }, *log_);
    port_ = service_->Bind();
    service_->Start();
    // Client() reads port_, so polling can start only after Bind. It waits about 5 s at most (500
    // times 10 ms) and goes on even without an answer; a later request would then show status 0.
    for (int i = 0; i < 500 && !Client().Get("/healthz"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Replay bytes need not be valid text, which a JSON string must be, so they travel as Base64.
  Answer SubmitFile(const std::string& name, const std::string& bytes) const {
    return PostBody(json{{"name", name}, {"replay", Base64::Encode(bytes)}}.dump());
  }
};

TEST_P(GameReplayTest, RecordedRunsVerifyAndEveryKindOfBentOneIsRefused) {
  int points = 0;
  const std::string run = Record(11, points);
  ASSERT_FALSE(run.empty());
  ASSERT_GT(points, 0);
  ScoresOptions o = Options();
  o.timeLimitSeconds = 300;  // a sanitizer build on a busy machine plays slowly
  StartWithGame(o);

  std::string damaged = run;
  // Flips a single bit in the middle, leaving the length and the beginning of the file as they
  // were.
  damaged[damaged.size() / 2] ^= 0x10;
  const struct {
    std::string replay;
    std::string reason;
  } refused[] = {
      {Reencoded(run, [](Replay& r) { r.result.points += 5; }), "points"},
      {Reencoded(run, [](Replay& r) { r.result.coins += 1; }), "screws"},
      {Reencoded(run, [](Replay& r) { r.gameVersion = "0.0.9"; }), "0.0.9"},
      {damaged, "damaged"},
      // A run of another road sent as a daily run, for a place on that day's board.
      {Reencoded(run,
                 [](Replay& r) {
                   r.kind = Replay::Kind::Daily;
                   r.day = 20270101;
                 }),
       "daily"},
      {"CNRP", ""},
  };
  for (const auto& c : refused) {
    const Answer a = SubmitFile("Cheat", c.replay);
    EXPECT_EQ(a.status, 422) << a.raw;
    EXPECT_NE(a.body.value("error", "").find(c.reason), std::string::npos) << a.raw;
  }

  const Answer ok = SubmitFile("Ana", run);
  ASSERT_EQ(ok.status, 201) << ok.raw;
  EXPECT_EQ(ok.body["points"], points);
  const Answer board = Get("/v1/boards/all");
  // Exactly one entry also proves that none of the runs refused above reached the board.
  ASSERT_EQ(board.body["entries"].size(), 1u) << board.raw;
  EXPECT_EQ(board.body["entries"][0]["name"], "Ana");
  // The board's copy is the file itself, and it plays again.
  const auto copy = Client().Get(board.body["entries"][0]["replay"].get<std::string>());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->body, run);
  // The same run written again (the file re-encoded) is the same run.
  EXPECT_EQ(SubmitFile("Bea", Reencoded(run, [](Replay&) {})).status, 409);
}

// SetUp picks the database by these strings, and they also name the tests. Without a PostgreSQL
// address the second set is skipped.
INSTANTIATE_TEST_SUITE_P(Databases, GameReplayTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace scores::test
