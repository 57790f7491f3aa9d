#include "app/desktop/DesktopGame.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <thread>
#include <utility>

#include "app/controls/FocusPause.h"
#include "app/controls/InputScript.h"
#include "app/controls/ScriptedInput.h"
#include "app/desktop/BackgroundLoads.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/DesktopLog.h"
#include "app/desktop/DesktopSettings.h"
#include "app/desktop/LeakCheckSupport.h"
#include "app/desktop/RecordsFile.h"
#include "app/desktop/ReplayFolder.h"
#include "app/desktop/SdlVideo.h"
#include "app/desktop/SdlWindow.h"
#include "app/desktop/SoundSwitches.h"
#include "app/desktop/WindowFit.h"
#include "app/leaderboard/HttpScoreTransport.h"
#include "app/leaderboard/ScoreClient.h"
#include "app/leaderboard/ScoreScreens.h"
#include "app/notices/SaveTexts.h"
#include "app/packaged/PackagedDataCheck.h"
#include "app/packaged/ResourceLocator.h"
#include "app/replay/ReplayError.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/RunReplays.h"
#include "app/windowed/FpsOverlay.h"
#include "app/windowed/MenuFocus.h"
#include "app/windowed/OpenAlAudioBackend.h"
#include "app/windowed/SettingsLink.h"
#include "app/windowed/WindowedSession.h"
#include "data/PrefKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/log/TextExcerpt.h"
#include "platform/prefs/FilePrefsStore.h"
#include "platform/time/Time.h"
#include "render/FontAtlas.h"
#include "render/Image.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "texts/Texts.h"

using platform::Engine;

namespace {

void fail(const std::string& message) {
  std::fprintf(stderr, "cannon: %s\n", platform::TextExcerpt::ValidUtf8(message).c_str());
}

std::uint64_t freshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
         static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The locale messages are shown in, as the C library reads it: LC_ALL, then LC_MESSAGES, then LANG.
std::string messagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(name); value && *value) return value;
  }
  return "";
}

}  // namespace

DesktopGame::DesktopGame(DesktopOptions options, std::string executableDir)
    : options_(std::move(options)), executableDir_(std::move(executableDir)) {}

DesktopGame::~DesktopGame() {
  // GL objects go while the context lives; the engine (and its sounds) before the log sink.
  soundSwitches_.reset();
  session_.reset();
  replayFolder_.reset();
  window_.reset();
  video_.reset();
  log_.reset();
}

int DesktopGame::run() {
  const int code = setUp();
  if (code != 0) return code;
  const int result = options_.screenshotAt ? screenshot() : options_.benchFrames ? bench() : play();
  // A script's repeated problems were said once each as they came: how often, now that it is over.
  for (const std::string& line : session_->frameStep().scriptTally()) fail(line);
  return result;
}

int DesktopGame::setUp() {
  std::vector<InputEvent> events;
  if (options_.inputFile) {
    try {
      events = ScriptedInput::Load(*options_.inputFile);
    } catch (const std::exception& e) {
      fail(e.what());
      return 2;
    }
  }

  resourcesDir_ = ResourceLocator::FindResourcesDir(executableDir_);
  // The log goes to its file; standard error only with --verbose, or to say the file cannot be written.
  log_ = std::make_unique<DesktopLog>(options_.verbose);
  if (auto problem = log_->open(options_.logFile.value_or(DesktopLog::defaultPath()))) {
    fail(*problem);
    if (options_.logFile) return 2;
  }

  // Until the window says what it got, the surface is the size asked for.
  portrait_.resize(options_.width, options_.height);
  platform::EngineSettings settings;
  settings.resourcesDir = resourcesDir_;
  settings.dataPath = executableDir_;
  settings.screenWidth = portrait_.width();
  settings.screenHeight = portrait_.height();
  const std::string prefsPath = options_.prefsFile.value_or(platform::FilePrefsStore::defaultPath());
  std::unique_ptr<platform::PrefsStore> prefs;
  if (prefsPath.empty()) {
    // No HOME and no XDG folder: a cannon-run/ made wherever the game was started is nobody's.
    fail(std::string(SaveTexts::kNoHome) + "; playing without saving");
    platform::Debug::Log(std::string("prefs: ") + SaveTexts::kNoHome + "; playing without saving");
    prefs = std::make_unique<platform::MemoryPrefsStore>(SaveTexts::kNoHome);
  } else {
    prefs = std::make_unique<platform::FilePrefsStore>(prefsPath);
  }
  session_ = std::make_unique<WindowedSession>(settings, std::move(prefs));
  Engine& engine = session_->engine();
  engine.prefs().setRules(PrefKeys::Rules());
  // Screenshots and benchmarks leave the player's settings alone: they speak as asked or as the locale.
  const bool interactive = !options_.screenshotAt && !options_.benchFrames;
  // Records and settings follow the progress: only the copy holding its lock writes them.
  const auto holdsSave = [this] {
    const auto* store = dynamic_cast<const platform::FilePrefsStore*>(&session_->engine().prefs());
    return store && store->writable();
  };
  if (interactive) settings_ = std::make_unique<DesktopSettings>(DesktopSettings::defaultPath(), holdsSave);
  Texts::SetCurrent(SettingsLink::StartLanguage(
      options_.language, settings_ ? settings_->language() : std::nullopt, messagesLocale()));
  if (auto problem = PackagedDataCheck::Run()) {
    fail(*problem);
    // Started from a menu, nobody reads standard error: say it in a window too (never in the modes
    // that run unattended).
    if (!options_.screenshotAt && !options_.benchFrames) {
      const std::string text = Texts::Get("error.dataDamaged") + "\n" + *problem;
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Cannon Run", text.c_str(), nullptr);
    }
    return 1;
  }
  session_->registerScenes(options_.seeded ? options_.seed : freshSeed(), options_.showFps);
  if (!engine.hasScene(options_.scene)) {
    fail("unknown scene '" + options_.scene + "' (the game has PantallaIni, Scene1 and Taller)");
    return 2;
  }
  startup_.mark("engine");

  desktop::WindowConfig config;
  config.width = options_.width;
  config.height = options_.height;
  config.fullscreen = options_.fullscreen;
  // Without --size the window fits the display it opens on; a size asked for is taken as it is.
  config.fitToDisplay = !options_.sized && !options_.screenshotAt && !options_.benchFrames;
  config.minimumWidth = desktop::WindowFit::kMinimumWidth;
  config.minimumHeight = desktop::WindowFit::kMinimumHeight;
  // A screenshot needs no window on screen: the frame is drawn offscreen.
  config.hidden = options_.screenshotAt.has_value();
  config.vsync = !options_.benchFrames && !options_.screenshotAt;
  // Screenshots and benchmarks run unattended and may draw nowhere; a game to play needs a screen.
  config.requireDisplay = !options_.benchFrames && !options_.screenshotAt;
  try {
    // SDL's video first, while this is the only thread: starting it may fork (the session bus's launcher),
    // and a child forked while the loads below hold a lock would wait for it forever, and the game with it.
    video_ = std::make_unique<desktop::SdlVideo>(config.windowClass, config.requireDisplay);
    // Only a game with sound plays the title music; screenshots and benchmarks stay silent.
    loads_ = std::make_unique<BackgroundLoads>(resourcesDir_ + "/" + render::FontAtlas::kDefaultFontFile,
                                               interactive);
    window_ = std::make_unique<desktop::SdlWindow>(config);
    startup_.mark("window and GL context");
    setWindowIcon();
    LeakCheckSupport::KeepGraphicsDriversLoaded();
    session_->setRenderer(std::make_unique<render::Renderer>(loads_->takeFont()), resourcesDir_);
    startup_.mark("renderer");
  } catch (const std::exception& e) {
    const std::string problem = "cannot start: " + platform::TextExcerpt::Of(e.what(), 300);
    fail(problem);
    platform::Debug::Log(problem);
    // Started from a menu, nobody reads standard error; with no display this shows nothing and returns.
    // SDL shows the box from a forked process: the loads finish first, for the reason SDL's video started
    // before them.
    loads_.reset();
    if (config.requireDisplay) {
      SDL_ShowSimpleMessageBox(
          SDL_MESSAGEBOX_ERROR, "Cannon Run",
          (Texts::Get("error.cannotStart") + "\n" + platform::TextExcerpt::Of(e.what(), 300)).c_str(),
          nullptr);
    }
    return 1;
  }
  input_ = std::make_unique<DesktopInput>(engine.input());
  WindowedSession::Parts parts;
  parts.autoplay = options_.autoplay;
  parts.script = std::move(events);
  // A script's "screen W H" is a window of that size; a screenshot's picture takes that size at once.
  parts.onScreen = [this](int w, int h) {
    if (options_.screenshotAt || options_.benchFrames) {
      resize(w, h);
    } else {
      window_->setSize(w, h);
    }
  };
  parts.problems = &fail;
  // Screenshots and benchmarks stay silent and leave the player's sound settings alone.
  parts.sounds = interactive;
  // Screenshots and benchmarks show the records but never write them, and never show the first-run hint,
  // so the same command draws the same picture every time.
  recordsFile_ = std::make_unique<RecordsFile>(
      prefsPath.empty() ? std::string() : RecordsFile::PathBeside(prefsPath), holdsSave);
  parts.records = recordsFile_->records();
  if (!interactive) parts.records.hintShown = true;
  parts.saveRecords = [this, interactive](const RunRecords& r) {
    if (interactive) recordsFile_->save(r);
  };
  // Every run is recorded; the last and the best are kept beside the progress (screenshots and
  // benchmarks keep none).
  replayFolder_ = std::make_unique<ReplayFolder>(
      prefsPath.empty() ? std::string() : ReplayFolder::PathBeside(prefsPath),
      [holdsSave, interactive, keep = !prefsPath.empty()] { return interactive && keep && holdsSave(); });
  parts.replays = replayFolder_->store();
  parts.scores = scoreClient();
  parts.loadSharing = [this] {
    ScoreScreens::Sharing s;
    if (!settings_ || !settings_->shareScores()) return s;
    s.state = *settings_->shareScores() == "yes" ? ScoreScreens::Sharing::State::Yes
                                                 : ScoreScreens::Sharing::State::No;
    s.name = settings_->playerName();
    return s;
  };
  parts.keepSharing = [this](const ScoreScreens::Sharing& s) {
    if (!settings_ || s.state == ScoreScreens::Sharing::State::Unasked) return;
    settings_->setSharing(s.state == ScoreScreens::Sharing::State::Yes ? "yes" : "no", s.name);
    settings_->saveIfChanged();
  };
  SettingsLink::Hooks& hooks = parts.settings;
  hooks.soundOn = [this] { return !session_->engine().module<platform::AudioSystem>().muted(); };
  hooks.volume = [this] { return settings_ ? settings_->volume() : 1.0f; };
  hooks.toggleSound = [this] {
    if (soundSwitches_) soundSwitches_->toggleMute();
  };
  hooks.stepVolume = [this](int steps) {
    if (soundSwitches_) soundSwitches_->stepVolume(steps);
  };
  hooks.fpsShown = [this] { return session_->fpsOverlay().shown(); };
  hooks.toggleFps = [this] { session_->fpsOverlay().toggle(); };
  hooks.fullscreenAvailable = [] { return true; };
  hooks.fullscreen = [this] { return window_->fullscreen(); };
  hooks.toggleFullscreen = [this] { window_->setFullscreen(!window_->fullscreen()); };
  hooks.keepLanguage = [this](Language language) {
    if (!settings_) return;
    settings_->setLanguage(Texts::Code(language));
    settings_->saveIfChanged();
  };
  session_->setUp(std::move(parts));
  session_->setScreen(portrait_.width(), portrait_.height());
  // A desktop without a touch screen is played with keys: the first-run notes name them.
  session_->records().setHintDevice(SDL_GetNumTouchDevices() > 0 ? ControlsHint::Device::Touch
                                                                 : ControlsHint::Device::Keys);
  if (interactive) {
    // The sound device opens once the first frame is shown (afterFirstFrame): the title's first frame is
    // silent anyway, and a sound server can take a while to answer.
    soundSwitches_ =
        std::make_unique<SoundSwitches>(engine.module<platform::AudioSystem>(), *settings_, options_.noSound);
  }

  if (!options_.screenshotAt) {
    const desktop::PixelSize drawable = window_->drawableSize();
    resize(drawable.width, drawable.height);
  }
  engine.LoadScene(options_.scene);
  // A replay given on the command line is watched first; the game goes on at the title after it.
  if (options_.replayFile) {
    std::string why;
    try {
      if (!session_->replays().watch(ReplayFile::ReadBytes(*options_.replayFile), why)) {
        std::fprintf(stderr, "cannon: %s\n", why.c_str());
        return 2;
      }
    } catch (const ReplayError& e) {
      std::fprintf(stderr, "cannon: %s\n", e.what());
      return 2;
    }
  }
  startup_.mark("the rest of set-up");
  return 0;
}

std::unique_ptr<ScoreClient> DesktopGame::scoreClient() {
  // --scores, else $CANNON_SCORES_URL, else the settings file's "scoresAddress"; a release has none.
  std::optional<std::string> text = options_.scoresAddress;
  std::string from = "--scores";
  if (const char* env = std::getenv("CANNON_SCORES_URL"); !text && env && *env) {
    text = env;
    from = "CANNON_SCORES_URL";
  }
  if (!text && settings_ && settings_->scoresAddress()) {
    text = *settings_->scoresAddress();
    from = settings_->path() + " (scoresAddress)";
  }
  if (!text) return nullptr;
  std::string why;
  const auto address = ServiceAddress::Parse(*text, why);
  if (!address) {
    fail(from + ": " + why + "; playing without the score service");
    platform::Debug::Log("scores: " + from + ": " + why);
    return nullptr;
  }
  platform::Debug::Log("scores: the score service is " + address->origin() + address->base);
  return std::make_unique<ScoreClient>(
      *address, std::make_unique<HttpScoreTransport>(), replayFolder_->store(), [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      });
}

bool DesktopGame::step(double dt) {
  return session_->step(dt);
}

void DesktopGame::build() {
  session_->build();
}

void DesktopGame::draw() {
  // A watched run keeps the screen it was recorded on: shown whole inside the frame, with bars.
  const platform::EngineSettings& screen = session_->engine().settings();
  const PixelRect area = PortraitFrame::Fit(portrait_.rect(), screen.screenWidth, screen.screenHeight);
  session_->renderer()->render(session_->picture(), portrait_.drawableWidth(), portrait_.drawableHeight(),
                               area.x, area.y, area.width, area.height);
}

int DesktopGame::play() {
  using Clock = std::chrono::steady_clock;
  loads_->waitForMusic();
  loads_.reset();
  auto last = Clock::now();
  Engine& engine = session_->engine();
  while (!engine.quitRequested()) {
    if (!pollEvents()) break;
    const auto now = Clock::now();
    // The game's speeds were tuned at 60 frames a second: whatever the display's rate, step that many.
    int due = clock_.advance(std::chrono::duration<double>(now - last).count());
    // The first picture shown is the scene's first frame, stepped at once: never a frame of no scene.
    if (session_->frameStep().frames() == 0) due = std::max(due, 1);
    last = now;
    for (int i = 0; i < due; ++i) {
      if (!step(kFixedStep)) break;
    }
    if (engine.quitRequested()) break;
    bool presented = false;
    // Minimised, nothing is built, but the frames' moments are still heard (started minimised, the rest
    // of the set-up cannot wait for a first frame shown).
    if (minimized_) finishSetUp();
    if (minimized_ && due > 0) session_->hear();
    if (!minimized_ && (due > 0 || redraw_)) {
      build();
      // A menu or a paused run shows the same picture frame after frame: draw it once.
      if (redraw_ || session_->pictureChanged()) {
        draw();
        window_->swap();
        session_->markShown();
        redraw_ = false;
        presented = true;
        if (!firstFrameShown_) afterFirstFrame();
      }
    }
    // Nothing new was shown (or the last swap did not wait for the screen: no vsync, a virtual display,
    // which shows as nothing due now): wait for the next game frame instead of spinning.
    if (!presented) {
      const double wait = clock_.untilNextFrame() - std::chrono::duration<double>(Clock::now() - now).count();
      if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
  if (settings_) settings_->saveIfChanged();
  return 0;
}

int DesktopGame::screenshot() {
  const double until = *options_.screenshotAt;
  // At least one frame: the first one loads the scene, and a picture of no scene is just black.
  const auto frames = std::max(1LL, static_cast<long long>(std::ceil(until / kFixedStep - 1e-9)));
  for (long long i = 0; i < frames; ++i) {
    if (!step(kFixedStep)) break;
  }
  // The picture is the whole surface, bars included, as a window of that size shows it.
  const int w = portrait_.drawableWidth();
  const int h = portrait_.drawableHeight();
  try {
    render::OffscreenTarget target(w, h);
    target.bind();
    // A picture is drawn once, so it takes smooth edges even where a software rasteriser plays without.
    session_->renderer()->setMultisampling(4);
    build();
    draw();
    render::Image::readFramebuffer(w, h).writePng(options_.screenshotFile);
    render::OffscreenTarget::bindWindow();
  } catch (const std::exception& e) {
    fail(e.what());
    return 1;
  }
  std::printf("cannon: wrote %s (%dx%d at %.2f s, scene %s)\n", options_.screenshotFile.c_str(), w, h,
              session_->frameStep().seconds(), session_->engine().activeScene().name.c_str());
  return 0;
}

int DesktopGame::bench() {
  using Clock = std::chrono::steady_clock;
  const auto secondsSince = [](Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
  };
  const long long frames = *options_.benchFrames;
  std::printf("cannon: benchmark of %lld frames on %s\n", frames,
              render::Renderer::contextDescription().c_str());
  std::fflush(stdout);
  const auto start = Clock::now();
  auto lastReport = start;
  // The slowest whole second tells more about a busy stretch than the average does.
  auto windowStart = start;
  long long windowFrames = 0;
  double slowestWindow = 0.0;
  double gameSeconds = 0.0;
  long long drawn = 0;
  long long drawCalls = 0;
  int busiest = 0;
  render::Renderer& renderer = *session_->renderer();
  for (; drawn < frames && !session_->engine().quitRequested(); ++drawn) {
    if (!pollEvents()) break;
    const auto stepStart = Clock::now();
    step(kFixedStep);
    gameSeconds += secondsSince(stepStart);
    build();
    draw();
    window_->swap();
    if (!firstFrameShown_) afterFirstFrame();
    drawCalls += renderer.stats().drawCalls;
    busiest = std::max(busiest, renderer.stats().instances);
    ++windowFrames;
    if (secondsSince(windowStart) >= 1.0) {
      const double rate = static_cast<double>(windowFrames) / secondsSince(windowStart);
      slowestWindow = slowestWindow == 0.0 ? rate : std::min(slowestWindow, rate);
      windowStart = Clock::now();
      windowFrames = 0;
    }
    if (Clock::now() - lastReport > std::chrono::seconds(5)) {
      lastReport = Clock::now();
      std::printf("cannon: %lld of %lld frames\n", drawn + 1, frames);
      std::fflush(stdout);
    }
  }
  const double seconds = secondsSince(start);
  const desktop::PixelSize size = window_->drawableSize();
  const double rate = seconds > 0 ? static_cast<double>(drawn) / seconds : 0.0;
  std::printf(
      "cannon: %lld frames in %.2f s at %dx%d: %.1f frames per second, %.1f in the slowest second; %.0f%% of "
      "the time in the game's logic; %.1f draw calls a frame, at most %d instances; scene %s at %.1f s\n",
      drawn, seconds, size.width, size.height, rate, slowestWindow == 0.0 ? rate : slowestWindow,
      seconds > 0 ? 100.0 * gameSeconds / seconds : 0.0,
      drawn > 0 ? static_cast<double>(drawCalls) / static_cast<double>(drawn) : 0.0, busiest,
      session_->engine().activeScene().name.c_str(), session_->frameStep().seconds());
  return 0;
}

void DesktopGame::afterFirstFrame() {
  firstFrameShown_ = true;
  startup_.mark("first frame");
  const std::string report =
      startup_.report("first frame of " + session_->engine().activeScene().name + " shown");
  platform::Debug::Log(report);
  if (options_.benchFrames) {
    std::printf("cannon: %s\n", report.c_str());
    std::fflush(stdout);
  }
  finishSetUp();
}

void DesktopGame::finishSetUp() {
  if (setUpFinished_) return;
  setUpFinished_ = true;
  // The game scene's first frame must not wait for these, and the title's did not need them.
  session_->renderer()->compileRest();
  window_->openGamePads();
  // What already plays (the title music) starts again on the device from its beginning.
  if (session_->sounds()) {
    session_->engine().module<platform::AudioSystem>().setBackend(OpenAlAudioBackend::CreateOrSilent());
  }
}

bool DesktopGame::pollEvents() {
  desktop::WindowEvent event;
  while (window_->pollEvent(event)) {
    // While a name is typed, the keys are the name's (a key let go still reaches the game, so none sticks).
    if (session_->scores().wantsText() && typeName(event)) continue;
    const FrontEndAction action = input_->handle(event, portrait_);
    if (action == FrontEndAction::Quit) return false;
    if (event.type == desktop::WindowEventType::MouseDown ||
        event.type == desktop::WindowEventType::FingerDown) {
      session_->menuFocus().pointerUsed();
    }
    if (action == FrontEndAction::None && event.type == desktop::WindowEventType::KeyDown && !event.repeat) {
      session_->menuFocus().keyDown(event.key);
    }
    // A pad's menu keys (d-pad, A) walk and answer the question whether to share scores as the keys do.
    for (const std::string& key : input_->takeMenuKeys()) {
      if (!session_->questionKey(key)) session_->menuFocus().keyDown(key);
    }
    if (event.type == desktop::WindowEventType::PadAdded) {
      platform::Debug::Log("controller: " + (event.key.empty() ? std::string("one") : event.key) +
                           " connected");
    }
    if (event.type == desktop::WindowEventType::PadRemoved) platform::Debug::Log("controller: disconnected");
    if (event.type == desktop::WindowEventType::Minimized) minimized_ = true;
    if (event.type == desktop::WindowEventType::Restored ||
        event.type == desktop::WindowEventType::FocusGained) {
      minimized_ = false;
      redraw_ = true;
    }
    act(action, event);
  }
  window_->setTextInput(session_->scores().wantsText());
  return true;
}

bool DesktopGame::typeName(const desktop::WindowEvent& event) {
  if (event.type == desktop::WindowEventType::TextInput) {
    session_->scores().typed(event.key);
    return true;
  }
  if (event.type != desktop::WindowEventType::KeyDown) return false;
  // Held down, the keys that answer or walk act once; those that edit go on.
  const std::string& k = event.key;
  const bool once = k == "return" || k == "escape" || k == "up" || k == "down" || k == "tab";
  if (!(event.repeat && once)) session_->questionKey(k);
  // Every key is the name's meanwhile (M types an m, it does not mute).
  return true;
}

void DesktopGame::act(FrontEndAction action, const desktop::WindowEvent& event) {
  switch (action) {
    case FrontEndAction::None:
    case FrontEndAction::Quit:
      break;
    case FrontEndAction::TogglePause:
      session_->escape();
      break;
    case FrontEndAction::ToggleFullscreen:
      window_->setFullscreen(!window_->fullscreen());
      break;
    case FrontEndAction::ToggleMute:
      if (soundSwitches_) soundSwitches_->toggleMute();
      break;
    case FrontEndAction::VolumeDown:
      if (soundSwitches_) soundSwitches_->stepVolume(-1);
      break;
    case FrontEndAction::VolumeUp:
      if (soundSwitches_) soundSwitches_->stepVolume(1);
      break;
    case FrontEndAction::FocusLost:
      session_->focusLost();
      break;
    case FrontEndAction::Resized:
      resize(event.width, event.height);
      break;
    case FrontEndAction::Redraw:
      redraw_ = true;
      break;
    case FrontEndAction::ToggleFps:
      session_->fpsOverlay().toggle();
      break;
  }
}

void DesktopGame::resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  portrait_.resize(width, height);
  // The frame's size, so always a phone's shape.
  session_->setScreen(portrait_.width(), portrait_.height());
  redraw_ = true;
}

void DesktopGame::setWindowIcon() {
  const std::string file = resourcesDir_ + "/cannon-run.png";
  try {
    const render::Image icon = render::Image::readPng(file);
    window_->setIcon(icon.pixels().data(), icon.width(), icon.height());
  } catch (const std::exception& e) {
    platform::Debug::Log(std::string("window: no icon (") + e.what() + ")");
  }
}
