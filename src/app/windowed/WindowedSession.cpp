/*
 * Owns the engine and the parts around it, and fixes the order in which they are built, run and
 * destroyed. The parts reach each other through callbacks that look up this object's members when
 * called, which lets setUp() create some of them before the ones they refer to. Each step() runs
 * either a watched replay or the player's own frame, then lets the followers see the result.
 * build() turns that state into a picture, which the front end compares, shows and marks as shown.
 * The renderer can be dropped and replaced while the game's state stays.
 */
#include "app/windowed/WindowedSession.h"

#include <chrono>
#include <utility>

#include "app/controls/FocusPause.h"
#include "app/medals/MedalKeeper.h"
#include "app/notices/SaveNotice.h"
#include "app/replay/RunReplays.h"
#include "app/sound/GameSounds.h"
#include "app/windowed/FpsOverlay.h"
#include "app/windowed/MenuFocus.h"
#include "app/windowed/SceneLooks.h"
#include "app/windowed/ScenePicture.h"
#include "app/windowed/SpriteLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/random/Random.h"
#include "render/Renderer.h"
#include "render/SceneFrameBuilder.h"
#include "scenes/GameScenes.h"
#include "scenes/ScreenExtras.h"
#include "texts/Texts.h"

WindowedSession::WindowedSession(platform::EngineSettings settings,
                                 std::unique_ptr<platform::PrefsStore> prefs)
    : engine_(std::make_unique<platform::Engine>(std::move(settings))) {
  engine_->setPrefsStore(std::move(prefs));
}

WindowedSession::~WindowedSession() {
  // GL objects go while the front end's context lives; what holds on to the engine before it.
  sprites_.reset();
  renderer_.reset();
  step_.reset();
  sounds_.reset();
  // A run still going counts in the stats; they go before the records their screen reads.
  if (medals_) medals_->finish();
  // The medals' hooks read both records_ and replays_, so the keeper goes before either of them.
  medals_.reset();
  records_.reset();
  // The handler given to setOnRun() calls scores_, so the score screens are still there while the
  // last run is finished.
  if (replays_) replays_->finish();
  scores_.reset();
  replays_.reset();
  saveNotice_.reset();
  engine_.reset();
}

void WindowedSession::registerScenes(std::uint64_t seed, bool showFps) {
  // Seeded first, so random numbers drawn from the registration onwards follow from the seed.
  platform::Random::InitState(seed);
  RegisterGameScenes(*engine_);
  ScreenExtras::Attach(*engine_);
  fpsOverlay_ = std::make_unique<FpsOverlay>(*engine_, showFps);
}

void WindowedSession::setUp(Parts parts) {
  builder_ = std::make_unique<render::SceneFrameBuilder>();
  // Looks at sprites_ on each call instead of keeping the library, so the builder outlasts a
  // change of renderer. With no renderer set, the answer is 0, meaning no texture.
  builder_->setTextureLookup(
      [this](const std::string& name) { return sprites_ ? sprites_->texture(name) : 0; });
  // It speaks the language chosen before set-up, and gives the builder the ad slots' words in it.
  ScoreScreens::Hooks scoreHooks;
  scoreHooks.load = std::move(parts.loadSharing);
  scoreHooks.keep = std::move(parts.keepSharing);
  // replays_ is created further down; this hook and the next may only be called once setUp() has
  // got that far.
  scoreHooks.watch = [this](const std::vector<std::uint8_t>& bytes, std::string& why) {
    return replays_->watch(bytes, why);
  };
  scoreHooks.today = [this] { return replays_->today(); };
  // Seconds on a clock that never runs backwards. Its starting point is arbitrary, so only
  // differences between two readings mean anything.
  scoreHooks.clock = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  scores_ = std::make_unique<ScoreScreens>(*engine_, std::move(parts.scores), std::move(scoreHooks));
  // These two replace whatever the caller put there, and are set before the hooks are moved into
  // the settings link.
  parts.settings.scoresShown = [this] { return scores_->settingsValue(); };
  parts.settings.openScores = [this] { scores_->openQuestion(); };
  settingsLink_ = std::make_unique<SettingsLink>(*engine_, *builder_, std::move(parts.settings));
  looks_ = std::make_unique<SceneLooks>(*builder_);
  focusPause_ = std::make_unique<FocusPause>(*engine_);
  saveNotice_ = std::make_unique<SaveNotice>(*engine_);
  menuFocus_ = std::make_unique<MenuFocus>(*engine_);
  picture_ = std::make_unique<ScenePicture>(*builder_, *menuFocus_);
  step_ = std::make_unique<HeadlessStep>(*engine_, std::move(parts.script), std::move(parts.onScreen),
                                         std::move(parts.problems));
  step_->setAutoplay(parts.autoplay);
  step_->setOnBeginFrame([this] { menuFocus_->beginFrame(); });
  engine_->module<platform::AudioSystem>();
  if (parts.sounds) sounds_ = std::make_unique<GameSounds>(*engine_);
  records_ = std::make_unique<RecordsKeeper>(*engine_, parts.records, std::move(parts.saveRecords));
  afterFrame_ = std::move(parts.afterFrame);
  // Copied because the next statement moves the store away, and the medals are kept through the
  // same functions.
  const ReplayShelf::Store kept = parts.replays;
  // Every run is recorded: the recorder sees each frame's input just around the engine's frame.
  replays_ = std::make_unique<RunReplays>(*engine_, std::move(parts.replays));
  medals_ = std::make_unique<MedalKeeper>(*engine_, MedalHooks(kept));
  replays_->setOnRun([this](const Replay& replay, const std::vector<std::uint8_t>& bytes) {
    scores_->runEnded(replay, bytes);
  });
  step_->setFrameWatch([this](float dt) { replays_->beforeFrame(dt); }, [this] { replays_->afterFrame(); });
}

// Adapts the replays' byte store to the text the medal keeper works with, under one fixed name.
// Load, save and damage hooks are set only where the store has them, so an absent one stays empty.
// Each lambda keeps its own copy of the store's function, so the store itself need not outlive
// this call.
MedalKeeper::Hooks WindowedSession::MedalHooks(const ReplayShelf::Store& store) {
  static constexpr const char* kName = "medals";
  MedalKeeper::Hooks h;
  if (store.load) {
    h.load = [load = store.load]() -> std::optional<std::string> {
      const auto bytes = load(kName);
      // Nothing stored is reported as no value, which stays distinct from an entry stored with no
      // bytes.
      if (!bytes) return std::nullopt;
      return std::string(bytes->begin(), bytes->end());
    };
  }
  if (store.save) {
    h.save = [save = store.save](const std::string& text) {
      save(kName, std::vector<std::uint8_t>(text.begin(), text.end()));
    };
  }
  h.writable = store.writable;
  if (store.onDamaged)
    h.onDamaged = [damaged = store.onDamaged](const std::string& why) { damaged(kName, why); };
  h.watching = [this] { return replays_->watching(); };
  h.dailyDay = [this] { return replays_->dailyDay(); };
  h.records = [this] { return records_->records(); };
  return h;
}

void WindowedSession::setRenderer(std::unique_ptr<render::Renderer> renderer,
                                  const std::string& resourcesDir) {
  // The library refers to the old renderer and caches its texture ids, so it goes first; the new
  // one starts empty and makes its textures afresh.
  sprites_.reset();
  renderer_ = std::move(renderer);
  sprites_ = std::make_unique<SpriteLibrary>(*renderer_, resourcesDir);
}

void WindowedSession::dropRenderer() {
  sprites_.reset();
  renderer_.reset();
}

void WindowedSession::setScreen(int width, int height) {
  // A minimised window can report a size of zero; the last usable size is kept instead.
  if (width <= 0 || height <= 0) return;
  screenWidth_ = width;
  screenHeight_ = height;
  fitScreen();
}

// Leaves the engine's size alone during a watched run. A window resized from 800x600 to 1024x768
// meanwhile is only remembered, and step() applies it once the watching is over. It asks replays_,
// so setUp() has to come before the first setScreen().
void WindowedSession::fitScreen() {
  if (screenWidth_ <= 0 || replays_->watching()) return;
  engine_->settings().screenWidth = screenWidth_;
  engine_->settings().screenHeight = screenHeight_;
}

bool WindowedSession::step(double dt) {
  // A watched run that ended gave back the screen it found: the frame may have changed since.
  fitScreen();
  // This branch returns before the records, the medals and the front end's own hook, so a replay's
  // frames do not reach them.
  if (replays_->watching()) {
    // A watched run: its own recorded input, nothing of the player's but the way out.
    replays_->stepWatching();
    step_->skip(dt);
    looks_->afterFrame(*engine_);
    scores_->afterFrame();
    return true;
  }
  // When this gives false, nothing below runs and the caller gets the same answer.
  if (!step_->step(dt)) return false;
  looks_->afterFrame(*engine_);
  // Records come before medals because the medal keeper reads them through its hook and should see
  // this frame's values.
  records_->afterFrame();
  medals_->afterFrame();
  if (afterFrame_) afterFrame_();
  settingsLink_->afterFrame();
  scores_->afterFrame();
  saveNotice_->update();
  return true;
}

void WindowedSession::build() {
  // A watched run shows the road and the labels, not controls no one can use.
  builder_->setHiddenUi(replays_->watching() ? RunReplays::ControlNames() : std::vector<std::string>{});
  picture_->build(*engine_, sounds_.get());
  if (replays_->watching()) {
    // Added after the build, since it draws onto the picture just made.
    picture_->addCaption(Texts::Get("watch.tapToLeave"), engine_->settings().screenWidth,
                         engine_->settings().screenHeight);
  }
}

void WindowedSession::focusLost() {
  replays_->focusLost(*focusPause_);
}

// One press does one thing: an open score question takes it first, then a watched run is left, and
// only otherwise does it reach the pause.
void WindowedSession::escape() {
  if (scores_->escape()) return;
  if (replays_->watching()) {
    replays_->stopWatching();
  } else {
    focusPause_->onEscape(step_->controls());
  }
}

// Returns false when no text is wanted or the key has no use here, leaving it to the caller. Left,
// right and return depend on where the focus is: left moves the caret back by one on the field,
// but moves the highlight once that shows on a button. Up, down and tab go to the menu either way.
bool WindowedSession::questionKey(const std::string& key) {
  ScoreScreens& q = *scores_;
  if (!q.wantsText()) return false;
  const bool onField = menuFocus_->onTextField();
  if (key == "escape") {
    q.escape();
  } else if (key == "backspace") {
    q.erase();
  } else if (key == "delete") {
    q.eraseAfter();
  } else if (key == "home") {
    q.caretToStart();
  } else if (key == "end") {
    q.caretToEnd();
  } else if ((key == "left" || key == "right") && onField) {
    q.moveCaret(key == "left" ? -1 : 1);
  } else if (key == "return" && onField) {
    q.enter();
  } else if (key == "return" || key == "up" || key == "down" || key == "tab" || key == "left" ||
             key == "right") {
    menuFocus_->keyDown(key);
  } else {
    return false;
  }
  return true;
}

// Runs the sounds' frame without building a picture; build() does that itself, passing on the
// effects that started.
void WindowedSession::hear() {
  if (sounds_) sounds_->afterFrame();
}

const render::Frame& WindowedSession::picture() const {
  return picture_->current();
}

bool WindowedSession::pictureChanged() const {
  return picture_->changed();
}

void WindowedSession::markShown() {
  // This swaps the two kept frames, so picture() gives the older one until the next build(); read
  // it before calling this.
  picture_->markShown();
}
