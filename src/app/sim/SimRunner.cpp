/*
 * Plays the game without a screen and turns the outcome into a JSON summary and an exit code. One
 * call either hands a replay file to ReplayCheck, plays a single session, or plays a batch of
 * sessions with consecutive seeds. Each session builds its own Engine and leaves its results in a
 * Session, which becomes the summary directly or is folded into a distribution. The log sink is
 * registered only while the game plays. The two replay flags carry the outcome of the recording
 * callback to the exit code at the end.
 */
#include "app/sim/SimRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/controls/InputScript.h"
#include "app/controls/ScriptedInput.h"
#include "app/headless/HeadlessStep.h"
#include "app/headless/SimSummary.h"
#include "app/packaged/PackagedDataCheck.h"
#include "app/packaged/ResourceLocator.h"
#include "app/replay/ReplayCheck.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayRecorder.h"
#include "data/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/log/LogSink.h"
#include "platform/log/TextExcerpt.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/random/Random.h"
#include "platform/resources/SafeFile.h"
#include "scenes/GameScenes.h"

using namespace platform;

namespace {

/// Every log line to a file, flushed as it goes so a crash keeps what was written.
class FileLogSink final : public LogSink {
 public:
  // Borrows the handle; LogFile owns it and closes it, so the sink must not be written to after
  // that.
  explicit FileLogSink(std::FILE* file) : file_(file) {}
  void write(const std::string& line) override {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
  }

 private:
  std::FILE* file_;
};

// Ties the sink to a scope, so an early return or an exception also takes it out of Debug. A null
// sink is allowed and does nothing. Copying is off because a second destructor would remove the
// same sink again.
struct SinkRegistration {
  explicit SinkRegistration(LogSink* s) : sink(s) {
    if (sink) Debug::AddSink(sink);
  }
  ~SinkRegistration() {
    if (sink) Debug::RemoveSink(sink);
  }
  SinkRegistration(const SinkRegistration&) = delete;
  SinkRegistration& operator=(const SinkRegistration&) = delete;
  LogSink* sink;
};

/// --log's file unless --quiet, and the sink that writes to it (none without a file).
struct LogFile {
  // Declared before `sink` on purpose: members are destroyed in reverse order, so the sink goes
  // before the file it writes to is closed.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
  std::unique_ptr<LogSink> sink;

  /// False, with the reason said on `err`, when the file cannot be written.
  bool open(const SimOptions& options, std::ostream& err) {
    // --quiet wins over --log: the file is not even opened, and the null sink that remains counts
    // as success.
    if (options.quiet || !options.logFile) return true;
    file.reset(std::fopen(options.logFile->c_str(), "wb"));
    if (!file) {
      err << "cannon-sim: cannot write log file " << *options.logFile << "\n";
      return false;
    }
    sink = std::make_unique<FileLogSink>(file.get());
    return true;
  }
};

}  // namespace

SimRunner::SimRunner(SimOptions options, std::string executableDir)
    : options_(std::move(options)), executableDir_(std::move(executableDir)) {}

struct SimRunner::Session {
  nlohmann::json summary;
  /// With --prefs: why the progress was not saved (another copy holds the file, a full disk ...).
  std::optional<std::string> notSaved;
  // In a --runs batch only the first entry is used; it is empty when the session never started a
  // run.
  std::vector<RunRecorder::Run> runs;
  long long frames = 0;
};

int SimRunner::playSession(std::uint64_t seed, bool oneRun, const std::vector<InputEvent>& script,
                           std::ostream& err, Session& session) {
  EngineSettings settings;
  settings.resourcesDir = options_.resourcesDir.value_or(ResourceLocator::FindResourcesDir(executableDir_));
  settings.dataPath = options_.dataPath.value_or(executableDir_);
  settings.screenWidth = options_.screenWidth;
  settings.screenHeight = options_.screenHeight;

  Engine engine(settings);
  // The store goes in before the rules, the upgrades and the scene, so that each of them works on
  // the store the session will use.
  if (options_.prefsFile) engine.setPrefsStore(std::make_unique<FilePrefsStore>(*options_.prefsFile));
  engine.prefs().setRules(PrefKeys::Rules());
  if (auto problem = PackagedDataCheck::Run()) {
    err << "cannon-sim: " << TextExcerpt::ValidUtf8(*problem) << "\n";
    return 2;
  }
  // The levels are set before the scene loads, so its start-up can already read them. The parser
  // refuses --upgrades with --prefs, so they never reach a progress file.
  for (const auto& [key, level] : options_.upgrades) engine.prefs().setInt(key, level);
  // The generator is not part of the Engine, so each session seeds it again, and does so before
  // the scene loads, so that random draws at scene start follow from the seed too.
  Random::InitState(seed);
  RegisterGameScenes(engine);
  if (!engine.hasScene(options_.scene)) {
    err << "cannon-sim: unknown scene '" << options_.scene << "' (PantallaIni, Scene1 or Taller)\n";
    return 2;
  }
  RunRecorder& recorder = engine.module<RunRecorder>();
  recorder.setSeed(seed);
  engine.LoadScene(options_.scene);

  HeadlessStep step(
      engine, script,
      [&engine](int width, int height) {
        engine.settings().screenWidth = width;
        engine.settings().screenHeight = height;
      },
      [&err](const std::string& problem) { err << "cannon-sim: " << problem << "\n"; });
  step.setAutoplay(options_.autoplay);
  std::unique_ptr<ReplayRecorder> replays;
  if (options_.recordReplay && !oneRun) {
    replays = std::make_unique<ReplayRecorder>(engine, [this, &err](Replay&& replay) {
      if (replayWritten_) return;
      // Only the first replay handed over is kept. The flag is set before the write is tried, so a
      // failed write is not repeated with a later run, and run() does not mistake it for a session
      // without a run.
      replayWritten_ = true;
      const std::vector<std::uint8_t> bytes = ReplayFile::Encode(replay);
      if (auto problem =
              SafeFile::WriteReplacing(*options_.recordReplay, std::string(bytes.begin(), bytes.end()))) {
        err << "cannon-sim: cannot write replay file " << TextExcerpt::Of(*options_.recordReplay) << ": "
            << *problem << "\n";
        replayFailed_ = true;
      }
    });
  }
  if (replays) {
    // The watch is set only when recording, which is why both callbacks can use `replays` without
    // a null check.
    step.setFrameWatch([&replays](float dt) { replays->beforeFrame(dt); },
                       [&replays] { replays->afterFrame(); });
  }
  const long long frames = options_.frameCount();
  // Each step gets the same game time, however long it takes to compute: at 60 fps that is 1/60 s.
  const double frameTime = 1.0 / options_.fps;
  // With `oneRun` the session ends once its first run is no longer Playing; before any run has
  // started the list is empty and play goes on. Without it this is always false, so one session
  // can hold several runs.
  const auto runOver = [&] {
    return oneRun && !recorder.runs().empty() && recorder.runs().front().end != RunRecorder::End::Playing;
  };
  // The limits are tested before each step, so --frames 0 plays nothing and still yields a
  // summary.
  while (step.frames() < frames && !engine.quitRequested() && !runOver()) {
    if (!step.step(frameTime)) break;
  }
  const long long ran = step.frames();
  for (const std::string& line : step.scriptTally()) err << "cannon-sim: " << line << "\n";
  // The recorder is finished before its runs and its JSON are read, so both describe the same
  // final state.
  recorder.finish();
  if (replays) replays->finish();
  // Copied, because the engine is local to this call and the recorder is reached through it.
  session.runs = recorder.runs();
  session.frames = ran;
  session.summary = BuildSimSummary(engine, ran, engine.quitRequested(), recorder.json());
  if (options_.prefsFile) {
    // The last state goes to disk now, so the summary can say whether it got there.
    engine.prefs().flush();
    session.notSaved = engine.prefs().saveProblem();
    // The key exists only with --prefs, so its absence means that progress was held in memory, not
    // that saving failed.
    session.summary["saved"] = !session.notSaved;
  }
  return 0;
}

namespace {

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double p) {
  // With 4 values p25 gives rank 1, the smallest; with 5 values the median is 2.5 rounded up to
  // rank 3, index 2. The result is always a value from the list, never one in between.
  const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  // The list must not be empty: size() - 1 would wrap around and the index would be out of bounds.
  // The caller checks this.
  return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

double tenths(double v) {
  return std::round(v * 10.0) / 10.0;
}

}  // namespace

nlohmann::json SimRunner::runsSummary(const std::vector<Session>& sessions) const {
  nlohmann::json runs = nlohmann::json::array();
  nlohmann::json levels = nlohmann::json::object();
  // Levels 0 to 9 start at zero so that a level nobody reached still shows in the distribution.
  for (int level = 0; level <= 9; ++level) levels[std::to_string(level)] = 0;
  nlohmann::json ends = {{"defeat", 0}, {"quit", 0}, {"timeUp", 0}};
  std::vector<double> seconds;
  long long frames = 0;
  for (const Session& s : sessions) {
    // Counted before the skip below, so the total includes the frames of sessions without a run.
    frames += s.frames;
    // A session that never reached the game scene has no run to count.
    if (s.runs.empty()) continue;
    const RunRecorder::Run& r = s.runs.front();
    runs.push_back(RunRecorder::ToJson(r));
    // value() falls back to 0 for a missing key, so a level above 9 gets an entry of its own.
    levels[std::to_string(r.level)] = levels.value(std::to_string(r.level), 0) + 1;
    ends[RunRecorder::EndName(r.end)] = ends.value(RunRecorder::EndName(r.end), 0) + 1;
    seconds.push_back(r.seconds);
  }
  // Stays null when no session had a run, which also keeps the mean from dividing by zero.
  nlohmann::json length = nullptr;
  if (!seconds.empty()) {
    // percentile() needs sorted values, and so do the minimum and maximum, taken from the two
    // ends.
    std::sort(seconds.begin(), seconds.end());
    double sum = 0.0;
    for (double v : seconds) sum += v;
    length = {{"min", tenths(seconds.front())},
              {"p25", tenths(percentile(seconds, 25))},
              {"median", tenths(percentile(seconds, 50))},
              {"p75", tenths(percentile(seconds, 75))},
              {"max", tenths(seconds.back())},
              {"mean", tenths(sum / static_cast<double>(seconds.size()))}};
  }
  return {{"seed", options_.seed},
          {"frames", frames},
          {"runs", runs},
          {"distribution", {{"level", levels}, {"seconds", length}, {"end", ends}}}};
}

int SimRunner::run(std::ostream& err, std::ostream& out) {
  // Tested before the replay branch, so it holds for replays and sessions alike.
  if (options_.resourcesDir && !std::filesystem::is_directory(*options_.resourcesDir)) {
    err << "cannon-sim: --resources: '" << TextExcerpt::Of(*options_.resourcesDir) << "' is not a folder\n";
    return 2;
  }
  if (options_.replayFile) return playReplay(err, out);
  std::vector<InputEvent> script;
  if (options_.inputFile) {
    try {
      script = ScriptedInput::Load(*options_.inputFile);
    } catch (const std::exception& e) {
      err << "cannon-sim: " << TextExcerpt::ValidUtf8(e.what()) << "\n";
      return 2;
    }
  }

  LogFile log;
  // Opened after the script has loaded, because opening empties the file: a script that fails to
  // load leaves an earlier log as it was.
  if (!log.open(options_, err)) return 2;

  nlohmann::json summary;
  std::optional<std::string> notSaved;
  {
    SinkRegistration registration(log.sink.get());
    if (options_.runs) {
      // Progress only for a person watching: scripts read standard error for warnings alone.
      const bool progress = &err == &std::cerr && ::isatty(STDERR_FILENO);
      std::vector<Session> sessions(static_cast<size_t>(*options_.runs));
      for (size_t k = 0; k < sessions.size(); ++k) {
        // --seed 5 --runs 3 plays seeds 5, 6 and 7. With --prefs each session opens the same file,
        // so a run can start from progress saved by an earlier one.
        const int code = playSession(options_.seed + k, true, script, err, sessions[k]);
        // One session that cannot start ends the whole batch, and no summary is written.
        if (code != 0) return code;
        if (progress && !sessions[k].runs.empty()) {
          const RunRecorder::Run& r = sessions[k].runs.front();
          err << "cannon-sim: run " << k + 1 << " of " << sessions.size() << ": level " << r.level << ", "
              << tenths(r.seconds) << " s, " << RunRecorder::EndName(r.end) << "\n";
        }
      }
      summary = runsSummary(sessions);
      for (const Session& s : sessions) {
        // Keeps the first problem only; a single unsaved session marks the whole batch as not
        // saved.
        if (s.notSaved && !notSaved) notSaved = s.notSaved;
      }
      if (options_.prefsFile) summary["saved"] = !notSaved;
    } else {
      Session session;
      const int code = playSession(options_.seed, false, script, err, session);
      if (code != 0) return code;
      summary = std::move(session.summary);
      notSaved = session.notSaved;
    }
  }
  // A run that played but kept nothing is not a success for whoever asked for the file.
  if (notSaved) err << "cannon-sim: progress was not saved: " << TextExcerpt::Of(*notSaved, 240) << "\n";

  // The summary is written even when progress or the replay could not be saved; those failures
  // only change the exit code afterwards.
  int exitCode = writeSummary(summary, err, out);
  if (exitCode == 0 && notSaved) exitCode = 1;
  if (exitCode == 0 && replayFailed_) exitCode = 1;
  // Reached only while the code is still 0, so this message never follows another failure. The
  // flag is still false here only if the recorder handed over no replay.
  if (exitCode == 0 && options_.recordReplay && !replayWritten_) {
    err << "cannon-sim: no run was played, so no replay was written\n";
    exitCode = 1;
  }
  return exitCode;
}

int SimRunner::writeSummary(const nlohmann::json& summary, std::ostream& err, std::ostream& out) {
  const std::string text = summary.dump(2) + "\n";
  int exitCode = 0;
  if (options_.summaryFile) {
    std::ofstream file(*options_.summaryFile, std::ios::binary);
    file << text;
    // Closed before the test because text still in the buffer is written at this point, so a full
    // disk may show only now. A file that could not be opened fails the same test.
    file.close();
    if (!file) {
      err << "cannon-sim: cannot write summary file " << *options_.summaryFile << "\n";
      exitCode = 1;
    }
  } else {
    out << text << std::flush;
  }
  return exitCode;
}

int SimRunner::playReplay(std::ostream& err, std::ostream& out) {
  LogFile log;
  if (!log.open(options_, err)) return 2;
  ReplayCheck::Options check;
  // Only the two folders are taken from the options for the check; the run itself comes from the
  // replay file.
  check.resourcesDir = options_.resourcesDir.value_or(ResourceLocator::FindResourcesDir(executableDir_));
  check.dataPath = options_.dataPath.value_or(executableDir_);
  ReplayCheck::Result result;
  {
    SinkRegistration registration(log.sink.get());
    result = ReplayCheck::File(*options_.replayFile, check);
  }
  if (!result.played) {
    err << "cannon-sim: " << result.reason << "\n";
    // A replay that could not be played is bad input, code 2, but under --verify it is a failed
    // check, code 1.
    return options_.verify ? 1 : 2;
  }
  // Written before the verdict is looked at, so a replay that fails --verify still shows what it
  // produced. If the writing fails, that code is returned and the mismatch is not reported.
  const int written = writeSummary(RunRecorder::ToJson(result.replayed), err, out);
  if (written != 0) return written;
  if (!result.verified) {
    // Without --verify a run that came out differently is still shown, with a warning.
    err << "cannon-sim: " << result.reason << "\n";
    return options_.verify ? 1 : 0;
  }
  return 0;
}
