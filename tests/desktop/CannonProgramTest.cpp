// Runs build/cannon itself: a screenshot under X (a private Xvfb when there is no display) and the
// command-line errors a player can make.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestDisplay.h"
#include "ThreadStacks.h"
#include "app/replay/ReplayCheck.h"
#include "render/Image.h"

// POSIX leaves it to the program to declare this variable; runCannon builds the child's
// environment from it.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// What one run of the program left behind. exitCode stays -1 when the program could not be started
// or was killed at the deadline; err then holds a short reason instead of the program's own
// output.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Returns the file byte for byte. A file that cannot be opened reads as an empty string, so a
// missing log or output file raises no error here.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The last `count` lines of `text` (all of it when it has fewer).
std::string lastLines(const std::string& text, int count) {
  std::size_t from = text.size();
  // A final newline ends the last line rather than starting another.
  if (from > 0 && text[from - 1] == '\n') --from;
  // Walks backwards until `from` sits just after the count-th newline. For "a\nb\nc\n" and a count
  // of 2, it starts at 5, passes the newlines at 3 and 1 and stops at 2, which returns "b\nc\n".
  // With too few newlines it reaches 0 and the whole text is returned.
  for (int seen = 0; from > 0; --from) {
    if (text[from - 1] == '\n' && ++seen == count) break;
  }
  return text.substr(from);
}

// Counts newline characters, so a lone message that lacks its final newline counts as 0, not 1.
int lineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// Owns a fresh folder and removes it with its contents when the test leaves its scope, also
// through the early return of a failed ASSERT. Copying is deleted because two owners would remove
// the same folder. path() is empty when the folder could not be made, which is why tests check it
// before building paths on it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "cannon-test-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in the buffer it is given, so the string
    // has to be writable and holds the real path once the call succeeds.
    path_ = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
  }
  ~TempDir() {
    // The error_code form reports a failed removal here instead of throwing, since an exception
    // leaving a destructor would end the test program.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const fs::path& path() const noexcept { return path_; }

 private:
  fs::path path_;
};

// Runs the game with `args` and extra environment entries, giving up after `timeout`.
Outcome runCannon(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                  const fs::path& scratch, std::chrono::seconds timeout = std::chrono::seconds(240),
                  const fs::path& executable = fs::path(CANNON_BUILD_DIR) / "cannon") {
  const std::string program = executable.string();
  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  // These pointers borrow the buffers of argvText, so that vector must not change until the spawn
  // is done. The first entry is the program itself, and the list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The game's log goes to the scratch folder unless a test says otherwise; an entry given replaces the
  // inherited one of the same name.
  std::vector<std::string> given{"XDG_STATE_HOME=" + (scratch / "state").string()};
  given.insert(given.end(), extraEnv.begin(), extraEnv.end());
  // "DISPLAY=:0" gives "DISPLAY=". Keeping the equals sign in the key stops one name from matching
  // a longer one that starts with it.
  const auto key = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
  std::vector<std::string> envText;
  // Copies the inherited entries that no given entry replaces. A given "DISPLAY=" leaves the
  // variable set but empty; it does not remove it.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& g : given) replaced = replaced || key(g) == key(entry);
    if (!replaced) envText.push_back(entry);
  }
  envText.insert(envText.end(), given.begin(), given.end());
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Runs that share a scratch folder share these two files. O_TRUNC empties them at each start, so
  // an Outcome holds only its own run's output, and a test that needs both outputs has to keep
  // both Outcomes.
  const fs::path outFile = scratch / "stdout.txt";
  const fs::path errFile = scratch / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child applies these actions before the program starts. Reading standard input gives end of
  // file at once instead of waiting, and writing to files, unlike a pipe nobody drains, cannot
  // block the child.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Outcome outcome;
  // posix_spawn returns the error number itself, and pid is meaningful only when that is 0.
  if (spawned != 0) {
    outcome.err = "cannot start " + program;
    return outcome;
  }
  // The steady clock is not moved by changes to the system's time, so the timeout stays the length
  // asked for.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  for (;;) {
    // With WNOHANG this returns 0 while the child still runs, which lets the loop look at the
    // deadline between its short sleeps. When it returns pid, the child has been reaped and status
    // is filled in.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      // Where it was stuck, taken before the kill: its threads, what it printed and the log's last lines.
      const std::string stacks = desktop_test::ThreadStacks::Of(pid);
      // What it started goes too, or a child stuck for good outlives the test.
      for (pid_t child : desktop_test::ThreadStacks::Descendants(pid)) kill(child, SIGKILL);
      // Killed after its descendants were listed, because children of a dead process are given
      // another parent and could no longer be traced from pid. The blocking wait that follows
      // reaps it, so no zombie is left.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      fs::path logFile = scratch / "state" / "cannon-run" / "cannon.log";
      // The path is the argument after --log, so the scan stops one short of the end to keep i + 1
      // in range.
      for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--log") logFile = args[i + 1];
      }
      const std::string log = readAll(logFile);
      std::string given;
      for (const std::string& a : args) given += " " + a;
      ADD_FAILURE() << program << " did not exit within " << timeout.count() << " s; its arguments:" << given
                    << "\n--- its standard output:\n"
                    << readAll(outFile) << "--- its standard error:\n"
                    << readAll(errFile) << "--- the end of its log:\n"
                    << lastLines(log, 40) << "--- " << stacks;
      outcome.err = "timed out";
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A death by signal becomes 128 plus the signal's number, as in a shell: a segmentation fault,
  // 11 on Linux, gives 139. That cannot be mistaken for the 0, 1 and 2 the tests expect.
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = readAll(outFile);
  outcome.err = readAll(errFile);
  return outcome;
}

}  // namespace

TEST(CannonProgram, AScreenshotOfARunIsThePictureAskedForAndNotBlank) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // Has to outlive the run below, whose environment comes from it.
  const desktop_test::TestDisplay display;
  const fs::path shot = dir.path() / "run.png";
  const fs::path prefs = dir.path() / "prefs.json";
  const Outcome o = runCannon({"--prefs", prefs.string(), "--seed", "7", "--scene", "Scene1", "--size",
                               "270x480", "--screenshot-at", "1.5", shot.string()},
                              display.environment(), dir.path());
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.out.find("wrote " + shot.string()), std::string::npos) << o.out;
  EXPECT_EQ(lineCount(o.out), 1) << "only the line the user asked for: " << o.out;
  EXPECT_EQ(o.err, "");
  const std::string log = readAll(dir.path() / "state" / "cannon-run" / "cannon.log");
  EXPECT_FALSE(log.empty()) << "the game's own lines are in its log file";
  const render::Image image = render::Image::readPng(shot.string());
  EXPECT_EQ(image.width(), 270);
  EXPECT_EQ(image.height(), 480);
  // Every second pixel in both directions is sampled, 135 * 240 = 32400 of them, and each colour
  // is packed into one integer as red, green and blue bytes, so the set's size is the number of
  // distinct colours.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      const auto p = image.pixel(x, y);
      colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
    }
  }
  EXPECT_GE(colours.size(), 16u) << "a track, a cannon, bars and buttons make many colours";
  // The top and the bottom of the picture differ: the world and the controls both drew.
  EXPECT_NE(image.pixel(135, 240), image.pixel(135, 5));
}

TEST(CannonProgram, AScreenshotAtTimeZeroShowsAndNamesTheSceneAskedFor) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const desktop_test::TestDisplay display;
  const fs::path shot = dir.path() / "title.png";
  const Outcome o = runCannon({"--prefs", (dir.path() / "prefs.json").string(), "--size", "180x320",
                               "--screenshot-at", "0", shot.string()},
                              display.environment(), dir.path());
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.out.find("scene PantallaIni"), std::string::npos) << o.out;
  const render::Image image = render::Image::readPng(shot.string());
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      const auto p = image.pixel(x, y);
      colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
    }
  }
  // A blank picture has one colour, so four rule it out without tying the test to the title's
  // exact look.
  EXPECT_GE(colours.size(), 4u) << "the title screen, not a black picture";
}

TEST(CannonProgram, BadCommandLinesAndInputsAreOneLineAndExitCodeTwo) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const fs::path script = dir.path() / "bad.input";
  std::ofstream(script) << "0.5 tap Jugar\nsoon tap Taller\n";
  const fs::path prefs = dir.path() / "prefs.json";
  std::ofstream(prefs) << "{\"Tornillos\": 120}\n";
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // Each case pairs a command line with a fragment its message must hold. The cases with a bad
  // scene or script also name the prefs file, which gives the check after the loop its meaning.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--size", "big"}, "--size"},
      {{"--seed"}, "--seed needs a value"},
      {{"--prefs", prefs.string(), "--scene", "Nowhere"}, "unknown scene 'Nowhere'"},
      {{"--prefs", prefs.string(), "--input", script.string()}, "bad.input:2:"},
      {{"--prefs", prefs.string(), "--input", (dir.path() / "missing.input").string()}, "cannot read"},
  };
  for (const Case& c : cases) {
    // With DISPLAY empty there is no X display to open, so these mistakes have to be found before
    // a window is asked for.
    const Outcome o = runCannon(c.args, {"DISPLAY="}, dir.path(), std::chrono::seconds(60));
    EXPECT_EQ(o.exitCode, 2) << c.args[0] << ": " << o.err;
    EXPECT_EQ(lineCount(o.err), 1) << o.err;
    EXPECT_EQ(o.err.rfind("cannon: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
  }
  EXPECT_EQ(readAll(prefs), "{\"Tornillos\": 120}\n") << "a failed start leaves the saved progress alone";
}

TEST(CannonProgram, HelpAndVersionNeedNoWindow) {
  TempDir dir;
  const Outcome help = runCannon({"--help"}, {"DISPLAY="}, dir.path(), std::chrono::seconds(60));
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--screenshot-at"), std::string::npos);
  const Outcome version = runCannon({"--version"}, {"DISPLAY="}, dir.path(), std::chrono::seconds(60));
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("cannon (Cannon Run) ", 0), 0u);
}

TEST(CannonProgram, AutoplayPlaysTheGameInTheWindowProgram) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const desktop_test::TestDisplay display;
  const fs::path shot = dir.path() / "demo.png";
  const fs::path prefs = dir.path() / "prefs.json";
  // From the title: the built-in player taps "Jugar" by itself and is into a run well before 6 s.
  const Outcome o = runCannon({"--prefs", prefs.string(), "--seed", "3", "--autoplay", "--size", "180x320",
                               "--screenshot-at", "6", shot.string()},
                              display.environment(), dir.path());
  ASSERT_EQ(o.exitCode, 0) << o.err;
  // The output names the scene on show when the picture was taken. Neither --scene nor a script
  // was given, so Scene1 can only have been reached by the built-in player.
  EXPECT_NE(o.out.find("scene Scene1"), std::string::npos) << o.out;
}

TEST(CannonProgram, TheFirstFrameShownIsTheTitleAndTheLogSaysWhenAndWhereTheTimeWent) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const desktop_test::TestDisplay display;
  const fs::path script = dir.path() / "quit.input";
  // The played case has no screenshot or frame count to end it, so this script has to.
  std::ofstream(script) << "0.2 quit\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"played", {"--input", script.string()}},
      {"benchmarked", {"--bench-frames", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One log for each case, so the search below cannot find the line of the case before.
    const fs::path log = dir.path() / (std::string(c.what) + ".log");
    std::vector<std::string> args{
        "--prefs",   (dir.path() / "p.json").string(), "--log", log.string(), "--size", "180x320",
        "--no-sound"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = runCannon(args, display.environment(), dir.path());
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string logged = readAll(log);
    // A frame drawn before the first step would be a picture of no scene at all.
    const std::regex line(R"(start-up: first frame of (\w*) shown ([0-9.]+) ms after launch \((.*)\)\n)");
    // The match keeps iterators into `logged`, which therefore has to be a named string that
    // outlives it.
    std::smatch m;
    // Fatal, because the groups are read next: the scene's name, the total in milliseconds and the
    // list of stretches inside the brackets.
    ASSERT_TRUE(std::regex_search(logged, m, line)) << logged;
    EXPECT_EQ(m[1].str(), "PantallaIni");
    const double total = std::stod(m[2].str());
    EXPECT_GT(total, 0.0);
    const std::string stretches = m[3].str();
    // Takes "engine 12.3 ms, renderer 4.5 ms" apart into names and figures. The separator is
    // consumed with each match, so the next name does not begin with a space; spaces and the
    // hyphen are allowed inside a name for "window and GL context" and "set-up".
    const std::regex stretch(R"(([a-zA-Z -]+) ([0-9.]+) ms(, )?)");
    std::vector<std::string> names;
    double sum = 0.0;
    for (auto it = std::sregex_iterator(stretches.begin(), stretches.end(), stretch);
         it != std::sregex_iterator(); ++it) {
      names.push_back((*it)[1].str());
      sum += std::stod((*it)[2].str());
    }
    const std::vector<std::string> expected{"engine", "window and GL context", "renderer",
                                            "the rest of set-up", "first frame"};
    // The order counts as well as the names. With five stretches the tolerance below is 0.05 * 6 =
    // 0.3 ms: six rounded figures, the total included, each off by at most 0.05.
    EXPECT_EQ(names, expected) << stretches;
    // Each figure is rounded to a tenth.
    EXPECT_NEAR(sum, total, 0.05 * static_cast<double>(names.size() + 1)) << "the stretches add up";
    // Only a benchmark, which was asked for figures, prints it.
    const bool printed = o.out.find("cannon: " + m[0].str()) != std::string::npos;
    // The printed text is compared with the whole logged line, so a benchmark has to repeat it
    // word for word, while the played case must leave it out.
    EXPECT_EQ(printed, c.args[0] == "--bench-frames") << o.out;
  }
}

TEST(CannonProgram, WithoutADisplayTheGameSaysSoAndStops) {
  TempDir dir;
  const fs::path prefs = dir.path() / "prefs.json";
  // All three are emptied because SDL could otherwise use a Wayland session, or a driver named in
  // SDL_VIDEODRIVER, inherited from the shell that runs the tests.
  const Outcome o =
      runCannon({"--prefs", prefs.string()}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, dir.path(),
                std::chrono::seconds(60));
  // 1 stands for a start that failed because of its surroundings; 2, as in the tests above, is for
  // a bad command line or script.
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_EQ(lineCount(o.err), 1) << o.err;
  EXPECT_NE(o.err.find("cannon: cannot start: no display"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_FALSE(fs::exists(prefs)) << "nothing was played, nothing saved";
}

TEST(CannonProgram, VerboseEchoesTheLogAndLogNamesItsFile) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const desktop_test::TestDisplay display;
  const fs::path log = dir.path() / "mine.log";
  const Outcome o =
      runCannon({"--prefs", (dir.path() / "p.json").string(), "--log", log.string(), "--verbose", "--size",
                 "180x320", "--screenshot-at", "0.5", (dir.path() / "s.png").string()},
                display.environment(), dir.path());
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.err.find("el Aspect es = "), std::string::npos) << "the title's line: " << o.err;
  // Comparing the whole texts also catches a line that reached only one of the two.
  EXPECT_EQ(readAll(log), o.err) << "standard error echoes the log file line for line";
  // runCannon points XDG_STATE_HOME at this folder, so its absence shows that nothing was written
  // to the default log.
  EXPECT_FALSE(fs::exists(dir.path() / "state")) << "--log replaces the usual place";

  // A path that leads through a plain file cannot be opened by any user, root included, whereas a
  // folder without write permission would not stop root.
  std::ofstream(dir.path() / "plain") << "a file, not a folder";
  const Outcome bad = runCannon({"--log", (dir.path() / "plain" / "x.log").string()}, display.environment(),
                                dir.path(), std::chrono::seconds(60));
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(lineCount(bad.err), 1) << bad.err;
  EXPECT_NE(bad.err.find("cannot write the log file"), std::string::npos) << bad.err;
}

TEST(CannonProgram, AStartWithoutTheFontNamesItInOneLine) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const desktop_test::TestDisplay display;
  // A copy of the game whose packaged resources lack the font.
  const fs::path copy = dir.path() / "game";
  // This relies on the program looking for its resources beside its own executable. Working on a
  // copy leaves the build folder, which the other tests use, with its font.
  fs::create_directories(copy);
  fs::copy_file(fs::path(CANNON_BUILD_DIR) / "cannon", copy / "cannon");
  fs::copy(fs::path(CANNON_BUILD_DIR) / "resources", copy / "resources", fs::copy_options::recursive);
  // Only the top level is searched; a font in a subfolder would stay.
  for (const auto& entry : fs::directory_iterator(copy / "resources")) {
    if (entry.path().extension() == ".ttf") fs::remove(entry.path());
  }
  // As a screenshot, so no message box waits for a click on the test display.
  const Outcome o = runCannon({"--prefs", (dir.path() / "p.json").string(), "--screenshot-at", "0.1",
                               (dir.path() / "s.png").string()},
                              display.environment(), dir.path(), std::chrono::seconds(60), copy / "cannon");
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_EQ(lineCount(o.err), 1) << o.err;
  EXPECT_NE(o.err.find("cannon: cannot start: "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("font"), std::string::npos) << o.err;
}

TEST(CannonProgram, AScreenshotThatCannotBeWrittenWholeFailsWithOneLine) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const desktop_test::TestDisplay display;
  // A device that takes no byte: the picture must not be reported as written.
  const Outcome o = runCannon({"--prefs", (dir.path() / "p.json").string(), "--size", "180x320",
                               "--screenshot-at", "0.1", "/dev/full"},
                              display.environment(), dir.path());
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_EQ(o.out.find("wrote"), std::string::npos) << o.out;
  EXPECT_EQ(lineCount(o.err), 1) << o.err;
  // /dev/full can be opened but fails each write for lack of space, so this error comes from
  // writing the picture, not from opening the file, and the message carries the system's own
  // reason.
  EXPECT_NE(o.err.find("cannot write PNG '/dev/full': No space left on device"), std::string::npos) << o.err;
}

TEST(CannonProgram, WithoutHomeTheGameSaysSoAndPlaysWithoutSavingAnywhere) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const desktop_test::TestDisplay display;
  // Remembered rather than assumed absent, since the tests may be started in a folder that already
  // has one. The child inherits the current folder, so that is where a stray relative path would
  // land.
  const bool hadFolder = fs::exists(fs::current_path() / "cannon-run");
  // HOME and every XDG folder empty, or relative (invalid by the XDG rules, so ignored).
  std::vector<std::string> env = display.environment();
  env.insert(env.end(), {"HOME=", "XDG_DATA_HOME=relative/data",
                         "XDG_CONFIG_HOME=", "XDG_STATE_HOME=", "CANNON_RUN_PREFS="});
  const Outcome o = runCannon(
      {"--size", "180x320", "--screenshot-at", "0.1", (dir.path() / "s.png").string()}, env, dir.path());
  // Having nowhere to save is a warning, not a failure: the screenshot is still taken and the
  // program ends normally. The exact comparison below means that nothing else was written to
  // standard error.
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err, "cannon: HOME is not set, so there is nowhere to keep progress; playing without saving\n");
  EXPECT_EQ(fs::exists(fs::current_path() / "cannon-run"), hadFolder)
      << "no folder made where it was started";
  // Had the relative XDG_DATA_HOME been obeyed, it would have been resolved against the current
  // folder.
  EXPECT_FALSE(fs::exists(fs::current_path() / "relative"));
}

TEST(CannonProgram, EveryRunIsKeptAsAReplayThatVerifiesHeadlessAndPlaysBackInTheWindow) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const desktop_test::TestDisplay display;
  const fs::path prefs = dir.path() / "prefs.json";
  const fs::path script = dir.path() / "run.txt";
  // Starts from the title, steers with the joystick while space is held from 2 to 7.5 s, then
  // leaves through the pause menu before quitting. The check on shots below needs a run that fires
  // at least once, so keep that true when changing the timings.
  std::ofstream(script) << "1 tap Jugar\n2 key space down\n2.5 joystick 0.5 0.2\n5 joystick -0.5 0.3\n"
                           "7 joystick release\n7.5 key space up\n8 tap Pausa\n9 tap Salir\n10 quit\n";
  const Outcome played =
      runCannon({"--prefs", prefs.string(), "--seed", "5", "--size", "270x480", "--input", script.string()},
                display.environment(), dir.path());
  ASSERT_EQ(played.exitCode, 0) << played.err;
  // The folder is named after the prefs file: prefs.json gives prefs.replays beside it. The
  // scratch folder is new, so this single run is both the last and the best.
  const fs::path last = dir.path() / "prefs.replays" / "last.replay";
  ASSERT_TRUE(fs::exists(last));
  ASSERT_TRUE(fs::exists(dir.path() / "prefs.replays" / "best.replay"));
  ReplayCheck::Options options;
  options.resourcesDir = CANNON_SOURCE_RESOURCES;
  options.dataPath = CANNON_BUILD_DIR;
  // Checked inside the test process, without a window, against the resources of the source tree.
  const ReplayCheck::Result result = ReplayCheck::File(last.string(), options);
  EXPECT_TRUE(result.verified) << result.reason;
  // The width comes from the --size the run was played at, so the replay carries its own screen
  // size.
  EXPECT_EQ(result.replay.screenWidth, 270);
  EXPECT_GT(result.replayed.shots, 0);

  // Watched in the window from the command line, then on to the title, where the script's quit waits.
  const fs::path quit = dir.path() / "quit.txt";
  // Ends the second program, which would otherwise stay on the title until the timeout kills it.
  std::ofstream(quit) << "0.5 quit\n";
  const Outcome watched = runCannon(
      {"--prefs", prefs.string(), "--size", "270x480", "--replay", last.string(), "--input", quit.string()},
      display.environment(), dir.path());
  EXPECT_EQ(watched.exitCode, 0) << watched.err;
  // The script is a readable file that is no replay, so the message has to be about its content
  // and not about a missing file.
  const Outcome bad =
      runCannon({"--prefs", prefs.string(), "--replay", script.string()}, display.environment(), dir.path());
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.err, "cannon: not a Cannon Run replay\n");
}

// With no session bus to reach, SDL's video start forks the bus library's launcher; a child forked while
// another thread holds a lock it takes (the sanitizers' allocator lock here) waits forever, and the game
// waits for it. A session bus address that runs a probe instead counts the game's threads at that fork.
TEST(CannonProgram, TheWindowSystemStartsBeforeAnyOtherThreadOfTheGame) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const desktop_test::TestDisplay display;
  const fs::path probe = dir.path() / "bus-probe";
  const fs::path counts = dir.path() / "threads.txt";
  // $PPID is the process that forked the shell, and its task folder in /proc has one entry for
  // each thread, so the number written is the thread count at that moment. Appending makes a
  // second try of the bus visible as a second line. The probe then exits without answering as a
  // bus, so the game has to go on without one.
  std::ofstream(probe) << "#!/bin/sh\nls /proc/$PPID/task | wc -l >>'" << counts.string() << "'\n";
  // A file made by a stream has no execute permission, and without it the probe could not be run.
  fs::permissions(probe, fs::perms::owner_all);
  // A bus address's values escape every byte outside a few as %XX.
  std::string address = "unixexec:path=";
  // Taken as unsigned char because isalnum is undefined for negative values, and so that a byte
  // above 127 prints as two hex digits.
  for (unsigned char c : probe.string()) {
    if (std::isalnum(c) != 0 || std::strchr("-_/.\\*", c) != nullptr) {
      address += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the closing zero: a space, 0x20, becomes "%20".
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02x", c);
      address += hex;
    }
  }
  std::vector<std::string> env = display.environment();
  env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
  const fs::path quit = dir.path() / "quit.txt";
  std::ofstream(quit) << "0.5 quit\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  // A screenshot loads the font aside; a game with sound makes the title music aside too.
  const std::vector<Case> cases = {
      {"screenshot", {"--screenshot-at", "0.1", (dir.path() / "s.png").string()}},
      {"played", {"--input", quit.string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The probe appends, so a line left by the case before would break the count of one.
    fs::remove(counts);
    std::vector<std::string> args{"--prefs", (dir.path() / "p.json").string(), "--size", "180x320"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = runCannon(args, env, dir.path());
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // No file means that the probe never ran, so there is nothing to measure. The skip returns
    // from the whole test, leaving out the cases that remain.
    if (!fs::exists(counts)) GTEST_SKIP() << "this SDL reaches for no session bus, so it forks nothing";
    const std::string seen = readAll(counts);
    ASSERT_EQ(lineCount(seen), 1) << "the bus is tried once: " << seen;
    // Some versions of wc pad the number with spaces, so these are dropped first. A count of 1 is
    // the main thread alone.
    EXPECT_EQ(seen.substr(seen.find_first_not_of(' ')), "1\n") << "threads running at the fork: " << seen;
  }
}
