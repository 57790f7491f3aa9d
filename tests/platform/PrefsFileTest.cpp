/*
 * Runs the file-backed prefs store against real folders and files to pin down how it loads, saves,
 * locks and fails. A typical test makes a fresh folder, puts a save file or an obstacle in it,
 * constructs a store on that path, and compares the disk and the logged lines with what is
 * expected. The store sweeps stale temporaries and tries for its lock while it is being
 * constructed, so obstacles and log captures must be in place first. Changes made with setInt
 * reach the disk through saveIfDirty and flush, and a copy without the lock keeps them in memory.
 */
#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/backend/HeadlessDriver.h"
#include "platform/log/Debug.h"
#include "platform/log/LogSink.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsRules.h"
#include "platform/resources/SafeFile.h"
#include "platform/resources/SessionLock.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test programs running at the same time out of each other's
// folders. Clearing first matters because table tests reuse one name for each case, and a run that
// was cut short leaves its folder behind.
fs::path freshPrefsDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("cannon-prefsfile-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Directory iteration has no defined order, so the names are sorted to be comparable with a
// literal list.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Listens from construction to destruction. Declare it before the store whose constructor messages
// a test wants to see.
struct LogCapture {
  MemoryLogSink sink;
  LogCapture() { Debug::AddSink(&sink); }
  ~LogCapture() { Debug::RemoveSink(&sink); }
  [[nodiscard]] const std::vector<std::string>& lines() const { return sink.lines(); }
};

// Both bounds are inclusive: a damage of 9 stays, 10 becomes 9 and -1 becomes 0.
PrefsRules gameLikeRules() {
  PrefsRules rules;
  rules.allow("coins", 0, std::numeric_limits<int>::max()).allow("damage", 0, 9).allow("ammo", 0, 9);
  return rules;
}

}  // namespace

TEST(PrefsRules, ValuesOutsideTheirRangeAreClampedWithOneLineAndSavedBack) {
  struct Case {
    const char* file;
    std::map<std::string, int> expected;
    bool logged;
  };
  // The first row breaks two rules at once (damage 10 to 9, ammo -1 to 0) yet expects a single log
  // line. The third sits exactly on the upper bounds and must count as unchanged.
  const Case cases[] = {
      {R"({"damage": 10, "ammo": -1, "coins": 5})", {{"damage", 9}, {"ammo", 0}, {"coins", 5}}, true},
      {R"({"coins": -7})", {{"coins", 0}}, true},
      {R"({"coins": 2147483647, "damage": 9})", {{"coins", 2147483647}, {"damage", 9}}, false},
      {R"({"other": -5, "damage": 0})", {{"other", -5}, {"damage", 0}}, false},  // no rule: kept as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path dir = freshPrefsDir("rules");
    const std::string file = (dir / "prefs.json").string();
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // store opens the file.
    std::ofstream(file) << c.file;
    LogCapture log;
    {
      // The store lives in its own block and is never flushed explicitly: the corrected file must
      // be complete once the store is gone, which is when it is read back.
      FilePrefsStore store(file);
      store.setRules(gameLikeRules());
      EXPECT_EQ(store.values(), c.expected);
      EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
      store.saveIfDirty();
    }
    std::map<std::string, int> onDisk;
    std::string error;
    if (c.logged) {
      ASSERT_TRUE(FilePrefsStore::Parse(readAll(file), onDisk, error)) << error;
      EXPECT_EQ(onDisk, c.expected) << "the corrected values are written back";
    } else {
      // Compares raw text, not parsed values, so even a rewrite with the same numbers in another
      // layout would fail.
      EXPECT_EQ(readAll(file), c.file) << "a file already in range is left as it was";
    }
    fs::remove_all(dir);
  }
}

TEST(SafeFile, OnlyTheWritersOwnTemporaryNamesAreItsToSweep) {
  struct Case {
    const char* name;
    bool temporary;
  };
  // A match needs the exact base name, then ".tmp-", then three groups of digits joined by single
  // dashes, and nothing more. So "-1-22-333" passes, while two groups, four groups, an empty
  // group, a letter or a trailing ".bak" do not.
  const Case cases[] = {
      {"prefs.json.tmp-1234-0-99", true}, {"prefs.json.tmp-1-22-333", true},
      {"prefs.json.tmp", false},          {"prefs.json.tmpl", false},
      {"prefs.json.tmp-", false},         {"prefs.json.tmp-1234-0", false},
      {"prefs.json.tmp-1-2-3-4", false},  {"prefs.json.tmp-1-2-3.bak", false},
      {"prefs.json.tmp-a-2-3", false},    {"prefs.json.tmp--2-3", false},
      {"prefs.json.tmp-1-2-", false},     {"other.json.tmp-1-2-3", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeFile::IsTemporaryOf(c.name, "prefs.json"), c.temporary) << c.name;
}

TEST(SafeFile, APlantedLinkIsNeverFollowedAndStaleTemporariesGoAtStart) {
  const fs::path dir = freshPrefsDir("planted");
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim) << "precious";
  const std::string file = (dir / "prefs.json").string();
  // If a save wrote to a fixed ".tmp" name, it would go through this link and overwrite
  // victim.txt. The link must also survive the sweep, because its name lacks the three numbers.
  fs::create_symlink(victim, file + ".tmp");                  // a link at a temporary-looking name
  std::ofstream(file + ".tmp-1234-0-99") << "{\"coins\": 3";  // a killed writer's leftover
  std::ofstream(file + ".tmp-1234-0-98") << "{\"coins\": 2";  // and another one's
  fs::create_directories(file + ".tmp-5-5-5");                // not a file: left alone
  // The player's own files that merely start like a temporary: never the sweep's.
  std::ofstream(file + ".tmpl") << "mine";
  std::ofstream(file + ".tmp-1234-0") << "mine";
  std::ofstream(file + ".tmp-1-2-3.bak") << "mine";
  {
    LogCapture log;
    FilePrefsStore store(file);
    // Two is the count of plain files with a full temporary name, ending in 99 and 98. The folder
    // ending in 5-5-5 matches by name but not by kind. A single line also shows that the lock was
    // obtained without complaint.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("removed 2 temporary file(s)"), std::string::npos) << log.lines()[0];
    store.setInt("coins", 4);
    store.saveIfDirty();
    store.flush();
  }
  EXPECT_EQ(readAll(victim), "precious");
  // Both leftovers are gone and the save's own temporary with them. The lock file stays on disk
  // after the store is destroyed, so its mere presence doesn't mean that a copy is running.
  EXPECT_EQ(namesIn(dir),
            (std::vector<std::string>{"prefs.json", "prefs.json.lock", "prefs.json.tmp",
                                      "prefs.json.tmp-1-2-3.bak", "prefs.json.tmp-1234-0",
                                      "prefs.json.tmp-5-5-5", "prefs.json.tmpl", "victim.txt"}));
  std::map<std::string, int> saved;
  std::string error;
  ASSERT_TRUE(FilePrefsStore::Parse(readAll(file), saved, error)) << error;
  EXPECT_EQ(saved.at("coins"), 4);

  // Many writes in a row each use a fresh name and leave nothing behind.
  for (int i = 0; i < 50; ++i) ASSERT_FALSE(SafeFile::WriteReplacing(file, std::to_string(i)));
  // WriteReplacing returns something that tests false on success, hence the ASSERT_FALSE above.
  // The loop ends with i at 49, so that is the text left.
  EXPECT_EQ(readAll(file), "49");
  // The same eight names as before: fifty replacements added no file.
  EXPECT_EQ(namesIn(dir).size(), 8u);
  fs::remove_all(dir);
}

TEST(SafeFile, ReadsRefuseWhatIsNotAPlainFileAndStopAtTheCap) {
  const fs::path dir = freshPrefsDir("reads");
  std::ofstream(dir / "small") << "12345";
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(SafeFile::Read((dir / "small").string()).text, "12345");
  // Five bytes against a cap of four: the result is a status of its own, not the first four bytes
  // passed off as the whole file.
  EXPECT_EQ(SafeFile::Read((dir / "small").string(), 4).status, SafeFile::ReadStatus::TooLarge);
  EXPECT_EQ(SafeFile::Read((dir / "fifo").string()).status, SafeFile::ReadStatus::Unreadable)
      << "a fifo would block the read";
  EXPECT_EQ(SafeFile::Read(dir.string()).status, SafeFile::ReadStatus::Unreadable);
  // This device never reaches an end of file, so reading it to the end would not finish. It has to
  // be refused for its kind, not its size.
  EXPECT_EQ(SafeFile::Read("/dev/zero").status, SafeFile::ReadStatus::Unreadable);
  EXPECT_EQ(SafeFile::Read((dir / "none").string()).status, SafeFile::ReadStatus::Missing);
  fs::remove_all(dir);
}

TEST(SessionLock, ASecondCopyReadsTheProgressButNeverWritesIt) {
  const fs::path dir = freshPrefsDir("twocopies");
  const std::string file = (dir / "prefs.json").string();
  std::ofstream(file) << R"({"coins": 10})";
  LogCapture log;
  // Held by pointer so that the test can end this copy, and with it the lock, at a chosen moment
  // further down.
  auto first = std::make_unique<FilePrefsStore>(file);
  EXPECT_TRUE(first->writable());
  {
    FilePrefsStore second(file);
    EXPECT_FALSE(second.writable());
    EXPECT_TRUE(second.saveProblem()) << "the player is told at once, before the first coin";
    EXPECT_EQ(second.getInt("coins"), 10) << "the second copy plays with the progress as it is";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "prefs: another copy of the game is using " + file + "; this copy plays without saving");
    second.setInt("coins", 999);
    // saveIfDirty is called once a frame in play, and the value stays unsaved throughout, so a
    // store that logged each refusal would add a hundred lines here.
    for (int frame = 0; frame < 100; ++frame) second.saveIfDirty();
    second.flush();
    ASSERT_TRUE(second.saveProblem());
    EXPECT_EQ(*second.saveProblem(),
              "another copy of the game is using " + file + "; this copy plays without saving");
    EXPECT_EQ(log.lines().size(), 1u) << "the refusal is logged once, not every frame";

    first->setInt("coins", 11);
    first->saveIfDirty();
    first->flush();
    EXPECT_FALSE(first->saveProblem());
  }
  // The first copy still holds the lock, so this short-lived store is another read-only one. It
  // shows 11, not 999, because it loads what is on disk.
  EXPECT_EQ(FilePrefsStore(file).getInt("coins"), 11) << "the first copy's saves are never touched";
  // The lock must be released before the next store is constructed, or that one would be read-only
  // too.
  first.reset();
  FilePrefsStore after(file);
  EXPECT_TRUE(after.writable()) << "the lock goes with the copy that held it";
  fs::remove_all(dir);
}

TEST(SessionLock, ALockFileThatCannotBeMadeMeansNoCopyWrites) {
  // A link or a folder planted at the lock's name: no copy can lock, so none may write.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
    // The system's own error text, expected word for word inside the message.
    const char* why;
  };
  // The link fails although its target doesn't exist: an open that refuses links reports this
  // error instead of creating "elsewhere". A folder fails because it can't be opened for writing.
  const Case cases[] = {
      {"a link", [](const fs::path& lock) { fs::create_symlink(lock.parent_path() / "elsewhere", lock); },
       "Too many levels of symbolic links"},
      {"a folder", [](const fs::path& lock) { fs::create_directories(lock); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = freshPrefsDir("planted-lock");
    const std::string file = (dir / "prefs.json").string();
    std::ofstream(file) << R"({"coins": 10})";
    c.plant(file + ".lock");
    LogCapture log;
    {
      FilePrefsStore first(file);
      FilePrefsStore second(file);
      for (FilePrefsStore* copy : {&first, &second}) {
        EXPECT_FALSE(copy->writable());
        ASSERT_TRUE(copy->saveProblem());
        EXPECT_EQ(*copy->saveProblem(),
                  "cannot open " + file + ".lock: " + c.why + "; this copy plays without saving");
        EXPECT_EQ(copy->getInt("coins"), 10);
      }
      first.setInt("coins", 4);
      second.setInt("coins", 99);
      first.flush();
      second.flush();
    }
    EXPECT_EQ(readAll(file), R"({"coins": 10})") << "neither copy wrote";
    // Two stores, one line each. The later setInt and flush calls add none.
    EXPECT_EQ(log.lines().size(), 2u) << "each copy said why, once";
    fs::remove_all(dir);
  }
}

TEST(SessionLock, ALockTakenLateNeverWritesOverAFileChangedMeanwhile) {
  const fs::path dir = freshPrefsDir("late-lock");
  const std::string file = (dir / "prefs.json").string();
  std::ofstream(file) << R"({"coins": 10})";
  // A folder at the lock's name keeps the store from locking, as in the test above, but this one
  // can be removed later.
  fs::create_directories(file + ".lock");
  FilePrefsStore store(file);
  store.setInt("coins", 3);
  store.flush();
  EXPECT_EQ(readAll(file), R"({"coins": 10})");
  // Meanwhile another copy of the game (an older one, say) wrote; then the lock can be made.
  std::ofstream(file) << R"({"coins": 500})";
  // From here the lock can be had, and the next flush tries for it again. Getting it is not
  // enough: the file no longer holds the 10 this copy started from, so writing its 3 would wipe
  // out the 500.
  fs::remove(file + ".lock");
  store.flush();
  EXPECT_EQ(readAll(file), R"({"coins": 500})") << "what the other copy wrote stays";
  ASSERT_TRUE(store.saveProblem());
  EXPECT_EQ(*store.saveProblem(),
            file + " changed while this copy could not lock it; this copy plays without saving");
  fs::remove_all(dir);
}

TEST(PrefsSaving, AFailingSaveIsLoggedOnceRetriedAndReportedUntilItWorksAgain) {
  const fs::path dir = freshPrefsDir("failing");
  // A plain file where the folder should be: every write fails, even for root.
  std::ofstream(dir / "blocked") << "x";
  // The path runs through a plain file, so the system answers "Not a directory" for the lock as
  // well as for the save.
  const std::string file = (dir / "blocked" / "prefs.json").string();
  LogCapture log;
  FilePrefsStore store(file);
  // Not even the lock file can be made: said at once, before the first coin.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0],
            "prefs: cannot open " + file + ".lock: Not a directory; this copy plays without saving");
  for (int frame = 0; frame < 300; ++frame) {
    store.setInt("coins", frame);
    store.saveIfDirty();
  }
  store.flush();
  ASSERT_TRUE(store.saveProblem());
  EXPECT_NE(store.saveProblem()->find(dir.string()), std::string::npos) << *store.saveProblem();
  EXPECT_EQ(log.lines().size(), 1u) << "logged once, not at every attempt";

  // Nothing creates a folder in its place, so the flush has to make it before locking and saving.
  // No save file existed at the start and none exists now, so unlike in the late-lock test nothing
  // stands in the way of writing.
  fs::remove(dir / "blocked");
  store.flush();
  EXPECT_FALSE(store.saveProblem());
  // The refusal from the start, then the lock, then the save, in that order. The 300 failed frames
  // in between added nothing.
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[1], "prefs: " + file + ".lock is locked now; saving");
  EXPECT_EQ(log.lines()[2], "prefs: progress is being saved again");
  std::map<std::string, int> saved;
  std::string error;
  ASSERT_TRUE(FilePrefsStore::Parse(readAll(file), saved, error)) << error;
  EXPECT_EQ(saved.at("coins"), 299) << "the newest state is what gets written";
  fs::remove_all(dir);
}

TEST(PrefsSaving, TheLastStateIsOnDiskWhenTheGameQuits) {
  const fs::path dir = freshPrefsDir("quit");
  const std::string file = (dir / "prefs.json").string();
  {
    // Destroying the driver at the end of this block stands for quitting. The test calls neither
    // saveIfDirty nor flush, so the engine has to get the last value, 200, to disk by itself.
    HeadlessDriver driver;
    driver.engine().setPrefsStore(std::make_unique<FilePrefsStore>(file));
    driver.registerScene("S", [](Engine&) {});
    driver.loadScene("S");
    for (int i = 1; i <= 200; ++i) {
      Prefs::SetInt("coins", i);
      driver.step();
    }
  }
  std::map<std::string, int> saved;
  std::string error;
  ASSERT_TRUE(FilePrefsStore::Parse(readAll(file), saved, error)) << error;
  EXPECT_EQ(saved.at("coins"), 200);
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
  fs::remove_all(dir);
}
