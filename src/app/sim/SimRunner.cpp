#include "app/sim/SimRunner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/common/Autoplay.h"
#include "app/common/GameControls.h"
#include "app/common/InputScript.h"
#include "app/common/PackagedDataCheck.h"
#include "app/common/ResourceLocator.h"
#include "app/common/ScriptedInput.h"
#include "app/sim/SimSummary.h"
#include "data/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/log/LogSink.h"
#include "platform/log/TextExcerpt.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/random/Random.h"
#include "scenes/GameScenes.h"

using namespace platform;

namespace {

/// Every log line to a file, flushed as it goes so a crash keeps what was written.
class FileLogSink final : public LogSink {
 public:
  explicit FileLogSink(std::FILE* file) : file_(file) {}
  void write(const std::string& line) override {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
  }

 private:
  std::FILE* file_;
};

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

}  // namespace

SimRunner::SimRunner(SimOptions options, std::string executableDir)
    : options_(std::move(options)), executableDir_(std::move(executableDir)) {}

int SimRunner::run(std::ostream& err) {
  if (options_.resourcesDir && !std::filesystem::is_directory(*options_.resourcesDir)) {
    err << "cannon-sim: --resources: '" << TextExcerpt::Of(*options_.resourcesDir) << "' is not a folder\n";
    return 2;
  }
  std::vector<InputEvent> script;
  if (options_.inputFile) {
    try {
      script = ScriptedInput::Load(*options_.inputFile);
    } catch (const std::exception& e) {
      err << "cannon-sim: " << e.what() << "\n";
      return 2;
    }
  }

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> logFile(nullptr, &std::fclose);
  std::unique_ptr<LogSink> sink;
  if (!options_.quiet) {
    if (options_.logFile) {
      logFile.reset(std::fopen(options_.logFile->c_str(), "wb"));
      if (!logFile) {
        err << "cannon-sim: cannot write log file " << *options_.logFile << "\n";
        return 2;
      }
      sink = std::make_unique<FileLogSink>(logFile.get());
    } else {
      sink = std::make_unique<StdoutLogSink>();
    }
  }

  EngineSettings settings;
  settings.resourcesDir = options_.resourcesDir.value_or(ResourceLocator::FindResourcesDir(executableDir_));
  settings.dataPath = options_.dataPath.value_or(executableDir_);
  settings.screenWidth = options_.screenWidth;
  settings.screenHeight = options_.screenHeight;

  int exitCode = 0;
  {
    SinkRegistration registration(sink.get());
    Engine engine(settings);
    if (options_.prefsFile) engine.setPrefsStore(std::make_unique<FilePrefsStore>(*options_.prefsFile));
    engine.prefs().setRules(PrefKeys::Rules());
    if (auto problem = PackagedDataCheck::Run()) {
      err << "cannon-sim: " << *problem << "\n";
      return 2;
    }
    Random::InitState(options_.seed);
    RegisterGameScenes(engine);
    if (!engine.hasScene(options_.scene)) {
      err << "cannon-sim: unknown scene '" << options_.scene << "' (PantallaIni, Scene1 or Taller)\n";
      return 2;
    }
    engine.LoadScene(options_.scene);

    GameControls controls(engine);
    std::unique_ptr<Autoplay> player;
    if (options_.autoplay) player = std::make_unique<Autoplay>(engine, controls);
    ScriptedInput input(std::move(script), [&engine](int width, int height) {
      engine.settings().screenWidth = width;
      engine.settings().screenHeight = height;
    });
    std::vector<std::string> problems;
    const long long frames = options_.frameCount();
    const float frameTime = static_cast<float>(1.0 / options_.fps);
    long long ran = 0;
    for (; ran < frames && !engine.quitRequested(); ++ran) {
      const double now = static_cast<double>(ran) / options_.fps;
      controls.beginFrame();
      input.apply(now, controls, engine, problems);
      for (const std::string& problem : problems) err << "cannon-sim: " << problem << "\n";
      problems.clear();
      if (player) player->beforeFrame();
      if (engine.quitRequested()) break;
      engine.Frame(frameTime);
    }
    const nlohmann::json summary = BuildSimSummary(engine, ran, engine.quitRequested(),
                                                   player ? player->runsJson() : nlohmann::json::array());
    const std::string text = summary.dump(2) + "\n";
    if (options_.summaryFile) {
      std::ofstream out(*options_.summaryFile, std::ios::binary);
      out << text;
      if (!out) {
        err << "cannon-sim: cannot write summary file " << *options_.summaryFile << "\n";
        exitCode = 2;
      }
    } else {
      err << text;
    }
  }
  std::fflush(stdout);
  return exitCode;
}
