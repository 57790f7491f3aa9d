/*
 * Checks how FileLogSink rotates its file and reports a path it cannot open, and how Debug cleans
 * text before handing it to sinks. The file tests share a fixture that gives each one its own
 * temporary folder. Sinks are registered by address, so each is removed from Debug before it goes
 * out of scope.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/log/Debug.h"
#include "platform/log/FileLogSink.h"
#include "platform/log/LogSink.h"
#include "support/FileText.h"

namespace fs = std::filesystem;
using platform::FileLogSink;

namespace {

struct LogFile : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // Process id and test name together keep parallel runs and neighbouring tests out of each
    // other's files.
    dir = fs::temp_directory_path() / ("cannon-log-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers of an earlier run with the same process id. The folder itself is not
    // created here; tests that need it first make it themselves.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(LogFile, EachSessionKeepsThePreviousOneOnceAndMakesItsFolder) {
  const fs::path log = dir / "state" / "cannon-run" / "cannon.log";
  for (const char* session : {"first", "second", "third"}) {
    FileLogSink sink(log.string());
    platform::Debug::AddSink(&sink);
    platform::Debug::Log(std::string(session) + " session");
    platform::Debug::RemoveSink(&sink);
    // Flushed as it goes: what is written is there before the sink closes.
    EXPECT_EQ(test_support::FileText(log), std::string(session) + " session\n");
  }
  // The third session moved the second one's file here, replacing the first session's.
  EXPECT_EQ(test_support::FileText(log.string() + ".1"), "second session\n");
  EXPECT_FALSE(fs::exists(log.string() + ".2"));
}

TEST_F(LogFile, ALogThatOutgrowsItsLimitStartsAfreshAndKeepsThePartBefore) {
  const fs::path log = dir / "cannon.log";
  fs::create_directories(dir);
  FileLogSink sink(log.string(), 100);
  const std::string line(29, 'x');  // 30 bytes with its newline
  for (int i = 0; i < 7; ++i) sink.write(line);
  // 3 lines fit in 100 bytes; the 4th starts a new file, the 7th another.
  EXPECT_EQ(fs::file_size(log), 30u);
  // Seven lines split 3 + 3 + 1. The size is 90 and not 180 because the second full part replaces
  // the first instead of being appended.
  EXPECT_EQ(fs::file_size(log.string() + ".1"), 90u);
  // 501 bytes with the newline can't fit beside the 30 already there, so this line also starts a
  // new file.
  sink.write(std::string(500, 'y'));
  EXPECT_EQ(fs::file_size(log), 501u) << "a line longer than the limit is still written whole";
}

TEST_F(LogFile, AFileThatCannotBeOpenedIsAnErrorNamingIt) {
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, leaving a regular file where the log
  // path needs a folder.
  std::ofstream(dir / "plain") << "not a folder";
  const std::string path = (dir / "plain" / "cannon.log").string();
  try {
    FileLogSink sink(path);
    FAIL() << "opened " << path;
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

TEST(DebugLog, InvalidUtf8IsReplacedBeforeAnySinkSeesIt) {
  struct Case {
    std::string in;
    std::string out;
  };
  // This is U+FFFD in UTF-8. Each invalid byte gets its own replacement, so a sequence cut after
  // two bytes yields two.
  const std::string bad = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"plain ASCII\tstays", "plain ASCII\tstays"},
      {"¡NUEVO RÉCORD! 日本 😀", "¡NUEVO RÉCORD! 日本 😀"},
      {"a\xFFz", "a" + bad + "z"},
      {"cut \xE2\x82", "cut " + bad + bad},
      {"overlong \xC0\xAF", "overlong " + bad + bad},
      {"overlong \xE0\x80\xAF", "overlong " + bad + bad + bad},
      {"surrogate \xED\xA0\x80", "surrogate " + bad + bad + bad},
      {"too high \xF4\x90\x80\x80", "too high " + bad + bad + bad + bad},
      {"lone \x80 continuation", "lone " + bad + " continuation"},
  };
  platform::MemoryLogSink sink;
  platform::Debug::AddSink(&sink);
  for (const Case& c : cases) platform::Debug::Log(c.in);
  platform::Debug::RemoveSink(&sink);
  // Must stop the test on a mismatch, since the loop below indexes the lines by case number.
  ASSERT_EQ(sink.lines().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(sink.lines()[i], cases[i].out) << cases[i].out;
}
