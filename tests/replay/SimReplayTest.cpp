// cannon-sim's replay flags: a run recorded with --record-replay plays back with --replay to the same
// summary, --verify answers with its exit code and one line, and a bad file never gives a summary.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay/ReplayFile.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimRunner.h"

namespace {

namespace fs = std::filesystem;

struct SimReplay : ::testing::Test {
  // The process id keeps test processes running at the same time out of each other's files.
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("cannon-sim-replay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  struct Outcome {
    int code;
    std::string out;
    std::string err;
  };
  // Runs the simulator inside the test process, with output and errors caught in strings. The
  // arguments are taken by value because the resources path is appended to them. A UsageError from
  // parsing is not caught here, so it would fail the calling test.
  Outcome sim(std::vector<std::string> args) {
    args.insert(args.end(), {"--resources", CANNON_SOURCE_RESOURCES});
    std::ostringstream out;
    std::ostringstream err;
    SimRunner runner(ParseSimOptions(args), CANNON_BUILD_DIR);
    const int code = runner.run(err, out);
    return {code, out.str(), err.str()};
  }
  static void write(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before a simulator run opens it.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(SimReplay, ARecordedRunPlaysBackToItsSummaryAndVerifies) {
  const fs::path file = dir / "run.replay";
  const Outcome recorded =
      sim({"--autoplay", "--seed", "4", "--seconds", "40", "--record-replay", file.string()});
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  // A recording session prints its runs in a list, while a replay prints the bare summary of its
  // one run, so the first entry is what gets compared. Comparing parsed JSON leaves spacing and
  // key order out of it.
  const nlohmann::json run = nlohmann::json::parse(recorded.out)["runs"][0];

  const Outcome played = sim({"--replay", file.string()});
  EXPECT_EQ(played.code, 0) << played.err;
  EXPECT_EQ(played.err, "");
  EXPECT_EQ(nlohmann::json::parse(played.out), run);

  const Outcome verified = sim({"--replay", file.string(), "--verify"});
  EXPECT_EQ(verified.code, 0) << verified.err;
  EXPECT_EQ(nlohmann::json::parse(verified.out), run);
}

TEST_F(SimReplay, VerifyExitsOneWithOneLineForEveryKindOfFailure) {
  const fs::path good = dir / "good.replay";
  ASSERT_EQ(sim({"--scene", "Scene1", "--autoplay", "--seconds", "5", "--record-replay", good.string()}).code,
            0);
  const std::vector<std::uint8_t> bytes = ReplayFile::ReadBytes(good.string());
  // Decoding and encoding again gives a well-formed file whose claimed result is one coin too
  // high, so the mismatch shows only once the run has been played.
  Replay forged = ReplayFile::Decode(bytes);
  forged.result.coins += 1;
  write(dir / "forged.replay", ReplayFile::Encode(forged));
  Replay other = ReplayFile::Decode(bytes);
  other.gameVersion = "0.0.1";
  write(dir / "other.replay", ReplayFile::Encode(other));
  std::vector<std::uint8_t> damaged = bytes;
  // Flipping a bit in the encoded bytes, with no new encoding after it, always changes that byte
  // and leaves the file inconsistent with itself.
  damaged[damaged.size() / 3] ^= 0x04u;
  write(dir / "damaged.replay", damaged);

  struct Case {
    const char* file;
    const char* says;
    // Whether a summary is still printed: true only for the forged file, which plays to its end,
    // while the others are turned down before playing.
    bool summary;
  };
  for (const Case& c :
       {Case{"forged.replay", "screws", true}, Case{"other.replay", "recorded by Cannon Run 0.0.1", false},
        Case{"damaged.replay", "damaged", false}, Case{"missing.replay", "cannot read", false}}) {
    const Outcome o = sim({"--replay", (dir / c.file).string(), "--verify"});
    EXPECT_EQ(o.code, 1) << c.file;
    EXPECT_EQ(o.err.find("cannon-sim: "), 0u) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    // The first line break must also be the last character, which makes the message exactly one
    // finished line.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
    EXPECT_EQ(!o.out.empty(), c.summary) << c.file;
    // Without --verify a file that cannot be played is bad input; one that plays differently is shown.
    EXPECT_EQ(sim({"--replay", (dir / c.file).string()}).code, c.summary ? 0 : 2) << c.file;
  }
}

TEST(SimReplayOptions, TheReplayBringsItsOwnRunSoRunFlagsAreRefused) {
  // Only parsing is tested, so the files named here need not exist. The first list spells out its
  // type so that the bare braces after it can take the same one. The last case has no replay to
  // play: it asks for two runs with a single file to record into.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--verify"},
                                               {"--replay", "r", "--autoplay"},
                                               {"--replay", "r", "--input", "s.txt"},
                                               {"--replay", "r", "--runs", "3"},
                                               {"--replay", "r", "--seconds", "5"},
                                               {"--replay", "r", "--upgrades", "damage=3"},
                                               {"--replay", "r", "--record-replay", "x"},
                                               {"--runs", "2", "--record-replay", "x"}}) {
    EXPECT_THROW((void)ParseSimOptions(args), UsageError) << args[0] << " " << args.back();
  }
  // Flags that do not describe a run, such as the log file, are still accepted next to a replay.
  const SimOptions o = ParseSimOptions({"--replay", "r.replay", "--verify", "--log", "l.txt"});
  EXPECT_EQ(o.replayFile, "r.replay");
  EXPECT_TRUE(o.verify);
}

}  // namespace
