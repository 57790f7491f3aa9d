#include "app/web/WebGame.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <random>

#include <nlohmann/json.hpp>

#include "app/controls/FocusPause.h"
#include "app/headless/SimSummary.h"
#include "app/leaderboard/ScoreClient.h"
#include "app/leaderboard/ScoreScreens.h"
#include "app/leaderboard/ServiceAddress.h"
#include "app/notices/SaveNotice.h"
#include "app/replay/RunReplays.h"
#include "app/web/BrowserPrefsStore.h"
#include "app/web/BrowserRecords.h"
#include "app/web/BrowserReplays.h"
#include "app/web/BrowserStorage.h"
#include "app/web/FetchScoreTransport.h"
#include "app/web/WebInput.h"
#include "app/web/WebPageBridge.h"
#include "app/web/WebSoundSettings.h"
#include "app/windowed/FpsOverlay.h"
#include "app/windowed/MenuFocus.h"
#include "app/windowed/OpenAlAudioBackend.h"
#include "app/windowed/SettingsLink.h"
#include "app/windowed/TurnPhoneScreen.h"
#include "app/windowed/WindowedSession.h"
#include "data/PrefKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/log/LogSink.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "render/Renderer.h"
#include "scenes/BoardPanel.h"
#include "scenes/ObjectNames.h"
#include "scenes/SettingsPanel.h"
#include "texts/Texts.h"

using platform::Engine;
using platform::Vector2;

namespace {

constexpr const char* kResources = "/resources";

/// The debug log goes to the browser console.
class ConsoleLogSink final : public platform::LogSink {
 public:
  void write(const std::string& line) override { cannon_console_log(line.c_str()); }
};

// Two 32-bit draws fill the high and low halves, and the clock is mixed in so that seeds still
// differ where the random device repeats itself.
std::uint64_t freshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
         static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// Keys the game uses keep the browser from acting on them too (scrolling on arrows and space).
bool gameKey(const std::string& name) {
  // These must match the names WebInput::KeyName() produces, since the comparison is on the exact
  // text.
  static const char* const kKeys[] = {"left", "right", "up", "down", "space", "tab",   "return", "escape",
                                      "a",    "d",     "w",  "s",    "m",     "minus", "plus",   "equals"};
  return std::any_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return name == k; });
}

}  // namespace

WebGame::WebGame(WebOptions options) : options_(std::move(options)) {}

WebGame::~WebGame() {
  // GL objects go while the context lives; the engine (and its sounds) before the log sink.
  sound_.reset();
  session_.reset();
  if (context_) emscripten_webgl_destroy_context(context_);
  if (logSink_) platform::Debug::RemoveSink(logSink_.get());
}

bool WebGame::start() {
  logSink_ = std::make_unique<ConsoleLogSink>();
  platform::Debug::AddSink(logSink_.get());
  // Until the stored choice is read, the page's messages speak as asked or as the browser does.
  Texts::SetCurrent(SettingsLink::StartLanguage(options_.language, std::nullopt, options_.locale));

  platform::EngineSettings settings;
  settings.resourcesDir = kResources;
  settings.dataPath = "/";
  auto prefs = std::make_unique<BrowserPrefsStore>();
  if (prefs->persistent()) BrowserStorage::AskToPersist();
  session_ = std::make_unique<WindowedSession>(settings, std::move(prefs));
  Engine& engine = session_->engine();
  // The desktop's value rules, through the same code: a stored -5 screws or level 99 is brought into range.
  engine.prefs().setRules(PrefKeys::Rules());
  session_->registerScenes(options_.seed.value_or(freshSeed()), options_.showFps);
  if (!engine.hasScene(options_.scene)) {
    cannon_console_log(("unknown scene '" + options_.scene + "'; starting on the title").c_str());
    options_.scene = object_names::kTitleScene;
  }

  if (!createContext()) {
    cannon_fatal(Texts::Get("page.noWebgl2").c_str());
    return false;
  }
  try {
    createRenderer();
  } catch (const std::exception& e) {
    platform::Debug::Log(std::string("render: cannot set up: ") + e.what());
    cannon_fatal(Texts::Get("page.noGraphics").c_str());
    return false;
  }
  input_ = std::make_unique<WebInput>(engine.input());
  browserRecords_ = std::make_unique<BrowserRecords>(
      [this] { return static_cast<BrowserPrefsStore&>(session_->engine().prefs()).holdsSave(); });
  WindowedSession::Parts parts;
  parts.autoplay = options_.autoplay;
  parts.records = browserRecords_->records();
  parts.saveRecords = [this](const RunRecords& r) { browserRecords_->save(r); };
  browserReplays_ = std::make_unique<BrowserReplays>(
      [this] { return static_cast<BrowserPrefsStore&>(session_->engine().prefs()).holdsSave(); });
  parts.replays = browserReplays_->store();
  parts.afterFrame = [this] {
    takeOverSave();
    browserRecords_->retry();
    // What the store found as it opened is told in the game's own notice line, not over the frame.
    auto& store = static_cast<BrowserPrefsStore&>(session_->engine().prefs());
    for (std::string& line : store.takeNotices()) session_->saveNotice().tell(std::move(line));
    syncTextEntry();
  };
  if (options_.scoresAddress) {
    std::string why;
    if (const auto address = ServiceAddress::Parse(*options_.scoresAddress, why)) {
      platform::Debug::Log("scores: the score service is " + address->origin() + address->base);
      parts.scores = std::make_unique<ScoreClient>(*address, std::make_unique<FetchScoreTransport>(),
                                                   browserReplays_->store(),
                                                   [] { return emscripten_get_now() / 1000.0; });
    }
  }
  parts.loadSharing = [this] {
    ScoreScreens::Sharing s;
    if (!sound_->shareScores()) return s;
    s.state = *sound_->shareScores() == "yes" ? ScoreScreens::Sharing::State::Yes
                                              : ScoreScreens::Sharing::State::No;
    s.name = sound_->playerName();
    return s;
  };
  parts.keepSharing = [this](const ScoreScreens::Sharing& s) {
    if (s.state == ScoreScreens::Sharing::State::Unasked) return;
    sound_->setSharing(s.state == ScoreScreens::Sharing::State::Yes ? "yes" : "no", s.name);
  };
  // The sound settings hold the player's language, which the session's texts speak from the start.
  platform::AudioSystem& audio = engine.module<platform::AudioSystem>();
  sound_ = std::make_unique<WebSoundSettings>(audio);
  Texts::SetCurrent(SettingsLink::StartLanguage(options_.language, sound_->language(), options_.locale));
  SettingsLink::Hooks& hooks = parts.settings;
  hooks.soundOn = [this] { return !session_->engine().module<platform::AudioSystem>().muted(); };
  hooks.volume = [this] { return sound_->volume(); };
  hooks.toggleSound = [this] { toggleMute(); };
  hooks.stepVolume = [this](int steps) { sound_->stepVolume(steps); };
  hooks.fpsShown = [this] { return session_->fpsOverlay().shown(); };
  hooks.toggleFps = [this] { session_->fpsOverlay().toggle(); };
  hooks.keepLanguage = [this](Language language) { sound_->setLanguage(Texts::Code(language)); };
  // Full screen on the settings' rows (the title's panel and the pause menu) where the browser has it.
  fullScreenAvailable_ =
      EM_ASM_INT({ return document.fullscreenEnabled || document.webkitFullscreenEnabled ? 1 : 0; }) != 0;
  hooks.fullscreenAvailable = [this] { return fullScreenAvailable_; };
  hooks.fullscreen = [] {
    EmscriptenFullscreenChangeEvent status;
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
  };
  hooks.toggleFullscreen = [this] {
    // A tap already switched inside its own event; a key press (Return on the highlight) has none to
    // switch in, so the browser runs the request at the next key or touch event.
    if (!fullScreenSwitched_) toggleFullscreen();
  };
  session_->setUp(std::move(parts));
  RunReplays::Sharing sharing;
  sharing.exportBest = [](const std::vector<std::uint8_t>& bytes) {
    cannon_export_replay(BrowserReplays::Base64(bytes).c_str(), "cannon-run-best.replay");
  };
  sharing.pickFile = [] { cannon_pick_replay(); };
  session_->replays().setSharing(std::move(sharing));
  if (options_.noSound) audio.setMuted(true);
  // A browser without touch is played with keys: the first-run notes name them.
  const bool touch =
      EM_ASM_INT({ return (navigator.maxTouchPoints || 0) > 0 || 'ontouchstart' in window; }) != 0;
  session_->records().setHintDevice(touch ? ControlsHint::Device::Touch : ControlsHint::Device::Keys);

  emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, &WebGame::onTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, &WebGame::onTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, &WebGame::onTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, &WebGame::onTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, &WebGame::onMouse);
  // A drag that leaves the canvas still moves and lets go.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, &WebGame::onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, &WebGame::onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebGame::onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebGame::onKey);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebGame::onVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebGame::onResize);
  emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, &WebGame::onContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, &WebGame::onContextRestored);

  layout();
  engine.LoadScene(options_.scene);
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = visibility.hidden;
  return true;
}

bool WebGame::createContext() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // An opaque canvas keeps the page's background from showing through wherever the game writes
  // alpha below 1.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_TRUE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  // Failure is reported as zero or a negative code; storing 0 lets the destructor's plain test
  // work for both.
  if (context_ <= 0) {
    cannon_console_log("this browser gives the page no WebGL2 context");
    context_ = 0;
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  return true;
}

void WebGame::createRenderer() {
  session_->setRenderer(std::make_unique<render::Renderer>(kResources, CANNON_WEB_GLYPHS), kResources);
  needsDraw_ = true;
}

void WebGame::dropRenderer() {
  // On a lost context every GL call is a no-op, so the destructors only forget their names.
  session_->dropRenderer();
}

void WebGame::layout() {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  if (emscripten_get_element_css_size(kStage, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
  if (cssWidth < 1.0 || cssHeight < 1.0) return;
  const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.5);
  const double scale =
      std::max(std::min(ratio, 1.0), std::min(ratio, std::sqrt(maxBackingPixels_ / (cssWidth * cssHeight))));
  const int drawableWidth = std::max(1, static_cast<int>(std::lround(cssWidth * scale)));
  const int drawableHeight = std::max(1, static_cast<int>(std::lround(cssHeight * scale)));
  if (portrait_.drawableWidth() == drawableWidth && portrait_.drawableHeight() == drawableHeight &&
      cssScale_ == scale) {
    return;
  }
  portrait_.resize(drawableWidth, drawableHeight);
  cssScale_ = scale;
  needsDraw_ = true;
  // A phone (its finger the pointer, nothing that hovers) held sideways would get a frame a third of
  // its height wide: it shows the turn screen instead. A desktop browser's wide window keeps its bars.
  const bool sideways =
      cssWidth > cssHeight &&
      EM_ASM_INT({ return window.matchMedia('(hover: none) and (pointer: coarse)').matches ? 1 : 0; }) != 0;
  if (sideways != sideways_) {
    sideways_ = sideways;
    if (sideways_) {
      turnedSideways();
    } else {
      turnedUpright();
    }
  }
  if (sideways_) {
    // The turn screen covers the whole stage; the game keeps its upright size until it is upright.
    emscripten_set_canvas_element_size(kCanvas, drawableWidth, drawableHeight);
    canvasWidth_ = drawableWidth;
    canvasHeight_ = drawableHeight;
    cannon_place_canvas(0.0, 0.0, cssWidth, cssHeight);
    placed_ = {};
    return;
  }
  fitScreen();
}

void WebGame::turnedSideways() {
  // As when the page is hidden: fingers let go, a run pauses (its replay says so), progress is saved.
  input_->releaseAll();
  fullScreenPointer_ = kNoPointer;
  session_->focusLost();
  session_->engine().prefs().saveIfDirty();
  platform::Debug::Log("screen: held sideways; the game waits until the phone is upright");
}

void WebGame::turnedUpright() {
  // Time spent sideways is not game time.
  clock_.reset();
  lastMs_ = -1.0;
  rateSince_ = -1.0;
  rateDrawn_ = 0;
  rateDue_ = 0;
  platform::Debug::Log("screen: upright again");
}

void WebGame::drawTurnScreen() {
  render::Renderer* renderer = session_->renderer();
  const int width = portrait_.drawableWidth();
  const int height = portrait_.drawableHeight();
  TurnPhoneScreen::Build(turnPicture_, width, height, [renderer](std::string_view text, float size) {
    return renderer->measureText(text, size);
  });
  renderer->render(turnPicture_, width, height);
  needsDraw_ = false;
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    cannon_first_frame();
  }
}

void WebGame::fitScreen() {
  // A watched run keeps the screen it was recorded on (its touches land where they landed); the canvas
  // holds that many pixels meanwhile and the browser scales them, whole, into the frame.
  Engine& engine = session_->engine();
  const PixelRect r = portrait_.rect();
  session_->setScreen(r.width, r.height);
  const int width = engine.settings().screenWidth;
  const int height = engine.settings().screenHeight;
  if (width != canvasWidth_ || height != canvasHeight_) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
    canvasWidth_ = width;
    canvasHeight_ = height;
    needsDraw_ = true;
  }
  const PixelRect shown = PortraitFrame::Fit(r, width, height);
  if (!(shown == placed_) || cssScale_ != placedScale_) {
    cannon_place_canvas(shown.x / cssScale_, shown.y / cssScale_, shown.width / cssScale_,
                        shown.height / cssScale_);
    placed_ = shown;
    placedScale_ = cssScale_;
  }
}

Vector2 WebGame::toEngine(double cssX, double cssY) const {
  // Takes CSS pixels from the canvas's top-left and returns engine pixels from the bottom-left.
  // With an 800 by 1600 frame at scale 2, CSS (100, 200) is (200, 400) within the frame and comes
  // out as (200, 1200).
  const PixelRect r = portrait_.rect();
  const PixelPoint p = portrait_.clampToFrame(static_cast<float>(cssX * cssScale_ + r.x),
                                              static_cast<float>(cssY * cssScale_ + r.y));
  return {p.x, static_cast<float>(r.height) - p.y};
}

void WebGame::tick(double nowMs) {
  const double elapsed = lastMs_ < 0.0 ? 0.0 : (nowMs - lastMs_) / 1000.0;
  lastMs_ = nowMs;
  Engine& engine = session_->engine();
  if (engine.quitRequested()) {
    emscripten_cancel_main_loop();
    engine.prefs().saveIfDirty();
    // The page's play-again button takes the keys from here on: Return or space presses it.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    cannon_quit();
    return;
  }
  layout();
  if (hidden_) return;
  if (sideways_) {
    // Nothing steps: the game, its clock and its sounds wait for the phone to be upright.
    if (needsDraw_ && session_->renderer() && !contextLost_) drawTurnScreen();
    return;
  }
  const int due = clock_.advance(elapsed);
  for (int i = 0; i < due; ++i) {
    if (!session_->step(FixedStepClock::kStep)) break;
  }
  // The game has heard of a tap that switched full screen in its own event by now.
  if (due > 0) fullScreenSwitched_ = false;
  fitScreen();
  bool drew = false;
  render::Renderer* renderer = session_->renderer();
  // The first picture went out without what only later screens need; build that before the next one.
  if (shownOnce_ && renderer && !contextLost_ && !renderer->restCompiled()) renderer->compileRest();
  if ((due > 0 || needsDraw_) && renderer && !contextLost_) {
    session_->build();
    // A menu or a paused run shows the same picture frame after frame: draw it once.
    if (needsDraw_ || session_->pictureChanged()) {
      draw();
      session_->markShown();
      drew = true;
      shownOnce_ = true;
    }
  } else if (due > 0) {
    // Nothing can be drawn (a lost context), but the frames' moments are still heard.
    session_->hear();
  }
  if (due > 0) watchFrameRate(nowMs, drew);
}

void WebGame::watchFrameRate(double nowMs, bool drew) {
  if (rateSince_ < 0.0) rateSince_ = nowMs;
  rateDrawn_ += drew ? 1 : 0;
  ++rateDue_;
  const double seconds = (nowMs - rateSince_) / 1000.0;
  if (seconds < 3.0) return;
  // Only a stretch where nearly every game frame changed the picture says how fast drawing is.
  const double drawnRate = rateDrawn_ / seconds;
  // Integer form of drawn / due >= 3/4. In 3 seconds with 180 due ticks and 150 drawn, 600 >= 540
  // holds and the rate is 50 a second; with 100 drawn, 400 < 540, so the picture was mostly still
  // and says nothing about speed.
  const bool busy = rateDrawn_ * 4 >= rateDue_ * 3;
  if (busy && drawnRate < kSlowFramesPerSecond && cssScale_ > 1.0) {
    const PixelRect r = portrait_.rect();
    // The new budget is a fraction of the pixels drawn now, and layout() applies it at once. The
    // test for a scale above 1 ends the shrinking when one canvas pixel covers one CSS pixel.
    maxBackingPixels_ = static_cast<double>(r.width) * r.height * kShrinkStep;
    layout();
    platform::Debug::Log("graphics: " + std::to_string(static_cast<int>(std::lround(drawnRate))) +
                         " frames a second drawn; the picture is now " + std::to_string(portrait_.width()) +
                         "x" + std::to_string(portrait_.height()));
  }
  // A new stretch starts whether or not the picture shrank, so each decision rests on fresh
  // counts.
  rateSince_ = nowMs;
  rateDrawn_ = 0;
  rateDue_ = 0;
}

void WebGame::takeOverSave() {
  Engine& engine = session_->engine();
  auto& store = static_cast<BrowserPrefsStore&>(engine.prefs());
  // The tab that saved closed. A run in play keeps going unsaved to its end; any other screen is built
  // again from the stored progress, so every label and price shows what is kept.
  if (!store.takeOverDue() || engine.activeScene().name == object_names::kRunScene) return;
  store.takeOver();
  engine.LoadScene(engine.activeScene().name);
}

void WebGame::draw() {
  session_->renderer()->render(session_->picture(), canvasWidth_, canvasHeight_);
  needsDraw_ = false;
  ++drawn_;
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    cannon_first_frame();
  }
}

void WebGame::unlockSound() {
  if (soundUnlocked_) return;
  soundUnlocked_ = true;
  // Inside the gesture's own event, so the browser lets the audio context run.
  platform::AudioSystem& audio = session_->engine().module<platform::AudioSystem>();
  audio.setBackend(OpenAlAudioBackend::CreateOrSilent());
  sound_->apply();
  if (options_.noSound) audio.setMuted(true);
}

void WebGame::toggleMute() {
  sound_->toggleMute();
}

void WebGame::toggleFullscreen() {
  EmscriptenFullscreenChangeEvent status;
  if (emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen) {
    emscripten_exit_fullscreen();
    return;
  }
  // The page's own layout (safe area, bars, buttons) stays; the browser only drops its chrome.
  EmscriptenFullscreenStrategy strategy{};
  strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_DEFAULT;
  strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
  strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
  // The true argument lets Emscripten hold the request until the next user event if the browser
  // will not accept it right now.
  emscripten_request_fullscreen_strategy("#page", EM_TRUE, &strategy);
}

void WebGame::pageHidden() {
  if (!session_) return;
  input_->releaseAll();
  session_->focusLost();
  session_->engine().prefs().saveIfDirty();
  hidden_ = true;
}

void WebGame::pageShown() {
  hidden_ = false;
  // Restarts the rate measurement; otherwise the time away would count as seconds with hardly any
  // frames and shrink the picture.
  rateSince_ = -1.0;
  rateDrawn_ = 0;
  rateDue_ = 0;
  // Time away is not game time.
  clock_.reset();
  lastMs_ = -1.0;
  needsDraw_ = true;
}

bool WebGame::typeName(const EmscriptenKeyboardEvent* e) {
  ScoreScreens& scores = session_->scores();
  const std::string key = e->key;
  const std::string name = WebInput::KeyName(key);
  // Held down, the keys that answer or walk act once; those that edit go on.
  const bool once = name == "return" || name == "escape" || name == "up" || name == "down" || name == "tab";
  if (e->repeat && once) return EM_TRUE;
  if (session_->questionKey(name)) {
    // Used.
  } else if (!key.empty() && key.size() <= 4 &&
             (static_cast<unsigned char>(key[0]) >= 0x80 || (key.size() == 1 && key[0] >= 0x20))) {
    // One character (a phone's keyboard says "Unidentified" and types into the page's field instead).
    scores.typed(key);
  } else {
    return false;
  }
  syncTextEntry();
  return true;
}

void WebGame::syncTextEntry() {
  ScoreScreens& scores = session_->scores();
  const bool on = scores.wantsText();
  if (on == textEntryOn_ && (!on || scores.typedName() == textEntryShown_)) return;
  textEntryOn_ = on;
  textEntryShown_ = scores.typedName();
  cannon_text_entry(on ? 1 : 0, textEntryShown_.c_str());
}

void WebGame::nameTyped(const std::string& text) {
  session_->scores().setTyped(text);
  textEntryShown_ = session_->scores().typedName();
  if (textEntryShown_ != text) cannon_text_entry(1, textEntryShown_.c_str());
}

void WebGame::keyAction(const std::string& name) {
  if (name == "m") {
    toggleMute();
  } else if (name == "minus") {
    sound_->stepVolume(-1);
  } else if (name == "plus" || name == "equals") {
    sound_->stepVolume(1);
  } else if (name == "escape") {
    session_->escape();
  } else {
    session_->menuFocus().keyDown(name);
  }
}

bool WebGame::onFullScreenButton(Vector2 at) const {
  if (!fullScreenAvailable_) return false;
  const platform::GameObject* target = session_->engine().module<platform::UiSystem>().targetAt(at);
  return target != nullptr && SettingsPanel::IsFullScreenButton(target->name);
}

void WebGame::pointerDown(int pointer, Vector2 at) {
  if (fullScreenPointer_ == kNoPointer && onFullScreenButton(at)) fullScreenPointer_ = pointer;
}

void WebGame::pointerUp(int pointer, Vector2 at) {
  if (pointer != fullScreenPointer_) return;
  fullScreenPointer_ = kNoPointer;
  // Pressed and let go on the button, as the game counts a tap: switched here, inside the event.
  if (!onFullScreenButton(at)) return;
  toggleFullscreen();
  fullScreenSwitched_ = true;
}

EM_BOOL WebGame::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& game = *static_cast<WebGame*>(self);
  // Sideways the game waits: touches reach nothing (and still start the sound once let go).
  if (game.sideways_) {
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) game.unlockSound();
    return EM_TRUE;
  }
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) game.session_->menuFocus().pointerUsed();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const Vector2 at = game.toEngine(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        game.pointerDown(t.identifier, at);
        game.input_->touchStart(t.identifier, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        game.input_->touchMove(t.identifier, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        game.pointerUp(t.identifier, at);
        game.input_->touchEnd(t.identifier, at);
        break;
      default:
        if (t.identifier == game.fullScreenPointer_) game.fullScreenPointer_ = kNoPointer;
        game.input_->touchEnd(t.identifier, at);
        break;
    }
  }
  // A touch's end counts as the gesture that lets sound start.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) game.unlockSound();
  // Taken here: no scrolling, zooming or mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL WebGame::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& game = *static_cast<WebGame*>(self);
  if (game.sideways_) return EM_FALSE;
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && !game.input_->mouseHeld()) return EM_FALSE;
  double origin[2] = {0.0, 0.0};
  cannon_canvas_origin(origin);
  const Vector2 at =
      game.toEngine(static_cast<double>(e->clientX) - origin[0], static_cast<double>(e->clientY) - origin[1]);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      game.session_->menuFocus().pointerUsed();
      game.pointerDown(kMousePointer, at);
      game.input_->mouseDown(at);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      game.input_->mouseMove(at);
      return EM_FALSE;
    default:
      game.pointerUp(kMousePointer, at);
      game.input_->mouseUp(at);
      game.unlockSound();
      return EM_FALSE;
  }
}

EM_BOOL WebGame::onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto& game = *static_cast<WebGame*>(self);
  const std::string name = WebInput::KeyName(e->key);
  if (e->ctrlKey || e->metaKey || e->altKey || game.sideways_) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && game.session_->scores().wantsText()) return game.typeName(e);
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    game.unlockSound();
    if (!e->repeat) {
      game.input_->key(name, true);
      game.keyAction(name);
    }
  } else {
    game.input_->key(name, false);
  }
  return gameKey(name) ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebGame::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  auto& game = *static_cast<WebGame*>(self);
  if (e->hidden) {
    game.pageHidden();
  } else {
    game.pageShown();
  }
  return EM_FALSE;
}

EM_BOOL WebGame::onResize(int, const EmscriptenUiEvent*, void* self) {
  static_cast<WebGame*>(self)->layout();
  return EM_FALSE;
}

EM_BOOL WebGame::onContextLost(int, const void*, void* self) {
  auto& game = *static_cast<WebGame*>(self);
  game.contextLost_ = true;
  // The GL objects died with the context, so they are dropped now and createRenderer() makes new
  // ones later.
  game.dropRenderer();
  platform::Debug::Log("graphics: the GPU context was lost; drawing stops until the browser restores it");
  // Taking the event lets the browser restore the context later.
  return EM_TRUE;
}

EM_BOOL WebGame::onContextRestored(int, const void*, void* self) {
  auto& game = *static_cast<WebGame*>(self);
  emscripten_webgl_make_context_current(game.context_);
  try {
    game.createRenderer();
    // Cleared only after the renderer was built. If that throws, the flag stays set and tick()
    // goes on running the game without drawing.
    game.contextLost_ = false;
    platform::Debug::Log("graphics: the GPU context is back; every resource was made again");
  } catch (const std::exception& e) {
    platform::Debug::Log(std::string("graphics: the GPU context came back but drawing failed: ") + e.what());
  }
  return EM_TRUE;
}

std::string WebGame::stateJson() {
  Engine& engine = session_->engine();
  nlohmann::json s = BuildSimSummary(engine, session_->frameStep().frames(), engine.quitRequested(),
                                     nlohmann::json::array());
  s["drawn"] = drawn_;
  s["paused"] = static_cast<bool>(engine.Find(object_names::kPauseMenu));
  s["hidden"] = hidden_;
  s["contextLost"] = contextLost_;
  s["rendering"] = session_->renderer() != nullptr && !contextLost_;
  s["soundUnlocked"] = soundUnlocked_;
  s["muted"] = sound_->muted();
  const auto& store = static_cast<BrowserPrefsStore&>(engine.prefs());
  s["storage"] = store.persistent();
  s["save"] = {{"held", store.holdsSave()},
               {"lock", cannon_save_lock_kind() == 1 ? "web-locks" : "storage"},
               {"notice", session_->saveNotice().shown()},
               {"recordsWaiting", browserRecords_->waiting()}};
  s["screen"] = {portrait_.width(), portrait_.height()};
  s["sideways"] = sideways_;
  s["fullscreenAvailable"] = fullScreenAvailable_;
  ScoreScreens& scores = session_->scores();
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < BoardPanel::kRows; ++i) {
    const auto row = engine.Find("TextoTabla" + std::to_string(i));
    const auto text = row ? row->GetComponent<platform::Text>() : nullptr;
    if (text && !text->text.empty()) rows.push_back(text->text);
  }
  s["scores"] = {{"question", scores.questionOpen()},
                 {"board", scores.boardOpen()},
                 {"rows", rows},
                 {"typed", scores.typedName()},
                 {"sharing", scores.sharing().state == ScoreScreens::Sharing::State::Yes  ? "yes"
                             : scores.sharing().state == ScoreScreens::Sharing::State::No ? "no"
                                                                                          : "unasked"},
                 {"waiting", scores.client() ? static_cast<int>(scores.client()->waiting()) : -1},
                 {"notice", scores.notice()}};
  s["watching"] = session_->replays().watching();
  s["watchedRuns"] = session_->replays().watchedRuns();
  if (const auto canon = engine.Find(object_names::kCannon)) {
    const platform::Vector3 p = canon->transform().position();
    s["cannonPosition"] = {p.x, p.y, p.z};
  }
  return s.dump();
}

std::string WebGame::importReplay(const std::string& base64) {
  std::string why;
  const auto bytes = BrowserReplays::FromBase64(base64);
  if (!bytes) {
    why = "the file could not be read";
  } else if (session_->replays().watch(*bytes, why)) {
    needsDraw_ = true;
    return "";
  }
  platform::Debug::Log("replay: an imported file does not play: " + why);
  session_->saveNotice().tell(Texts::Fill("watch.cannotRead", {{"why", why}}));
  return why;
}

std::string WebGame::controlJson(const std::string& name) {
  Engine& engine = session_->engine();
  const auto object = engine.Find(name);
  if (!object) return "null";
  const auto centre = engine.module<platform::UiSystem>().screenCenterOf(*object);
  if (!centre) return "null";
  const PixelRect r = portrait_.rect();
  // Engine pixels (bottom-left origin) back to CSS pixels from the canvas's top-left.
  nlohmann::json out = {{"x", centre->x / cssScale_},
                        {"y", (static_cast<float>(r.height) - centre->y) / cssScale_}};
  return out.dump();
}
