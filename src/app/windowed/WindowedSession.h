#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/InputScript.h"
#include "app/controls/ScriptedInput.h"
#include "app/headless/HeadlessStep.h"
#include "app/leaderboard/ScoreScreens.h"
#include "app/medals/MedalKeeper.h"
#include "app/records/RecordsKeeper.h"
#include "app/records/RunRecords.h"
#include "app/replay/ReplayShelf.h"
#include "app/windowed/SettingsLink.h"

namespace platform {
class Engine;
struct EngineSettings;
class PrefsStore;
}  // namespace platform
namespace render {
class Renderer;
class SceneFrameBuilder;
struct Frame;
}  // namespace render
class FocusPause;
class FpsOverlay;
class GameControls;
class GameSounds;
class MenuFocus;
class SaveNotice;
class ScenePicture;
class SceneLooks;
class RunReplays;
class SpriteLibrary;

/// The game as every front end that draws it runs it: the engine with the game's scenes and everything
/// a windowed game adds around it (the scenes' looks and the picture built from them, the pause on focus
/// loss, the menus' keyboard highlight, the controls and the built-in player, the sounds, the records,
/// the replays, the medals, the frame-rate overlay, the settings panel's link to the front end's settings and
/// the notice of progress that cannot be saved), stepped one frame at a time by step(). A front end hands in
/// only what is its own: the prefs and records stores, the log's sink, the renderer, the sound device, its
/// settings, and its input, which it feeds to the engine, the controls, the pause and the highlight.
class WindowedSession {
 public:
  /// What the front end chose for the session; everything else is the same for all of them.
  struct Parts {
    bool autoplay = false;
    /// The game's sound cues (off: a screenshot or a benchmark, which stay silent).
    bool sounds = true;
    std::vector<InputEvent> script;
    ScriptedInput::ScreenHandler onScreen;
    HeadlessStep::ProblemSink problems;
    RunRecords records;
    RecordsKeeper::Save saveRecords;
    /// Where the last, the best and the daily runs' replays are kept, and the medals and stats ("medals").
    ReplayShelf::Store replays;
    /// What the title's settings panel does with the front end's own settings.
    SettingsLink::Hooks settings;
    /// The score service's client, when the front end has an address for one (none: the board says so).
    std::unique_ptr<ScoreClient> scores;
    /// Where the player's answer to sharing scores is kept, beside the front end's other settings.
    std::function<ScoreScreens::Sharing()> loadSharing;
    std::function<void(const ScoreScreens::Sharing&)> keepSharing;
    /// The front end's own work after each game frame, before the save notice looks at the store.
    std::function<void()> afterFrame;
  };

  WindowedSession(platform::EngineSettings settings, std::unique_ptr<platform::PrefsStore> prefs);
  ~WindowedSession();
  WindowedSession(const WindowedSession&) = delete;
  WindowedSession& operator=(const WindowedSession&) = delete;

  [[nodiscard]] platform::Engine& engine() noexcept { return *engine_; }

  /// Seeds the game's random numbers, registers its scenes and sets the frame-rate overlay up.
  void registerScenes(std::uint64_t seed, bool showFps);
  /// Builds what the game adds around the engine. A renderer may come before or after.
  void setUp(Parts parts);

  /// Draws with `renderer` from now on, with the sprites under `resourcesDir`.
  void setRenderer(std::unique_ptr<render::Renderer> renderer, const std::string& resourcesDir);
  /// Forgets the renderer and its sprites (a lost GPU context); the game goes on without a picture.
  void dropRenderer();
  [[nodiscard]] render::Renderer* renderer() noexcept { return renderer_.get(); }

  /// The front end's frame has this size now. Every scene lays itself out for the engine's screen size,
  /// which follows it, except while a run is watched: that keeps the screen it was recorded on (its
  /// touches land where they landed) until it ends, and the front end shows its picture whole inside
  /// the frame (PortraitFrame::Fit).
  void setScreen(int width, int height);

  /// One game frame of `dt` seconds: input (controls, script, built-in player, the highlight's key),
  /// the engine's frame, then the records and the save notice. False (no frame) once quit was asked.
  bool step(double dt);
  /// Builds the picture of the frame and plays its sounds.
  void build();
  /// A frame that is not drawn (minimised, no GPU context) is still heard.
  void hear();
  [[nodiscard]] const render::Frame& picture() const;
  /// Whether the built picture differs from the one shown last; markShown() after showing it.
  [[nodiscard]] bool pictureChanged() const;
  void markShown();

  [[nodiscard]] HeadlessStep& frameStep() noexcept { return *step_; }
  [[nodiscard]] GameControls& controls() noexcept { return step_->controls(); }
  [[nodiscard]] FocusPause& focusPause() noexcept { return *focusPause_; }
  [[nodiscard]] MenuFocus& menuFocus() noexcept { return *menuFocus_; }
  [[nodiscard]] FpsOverlay& fpsOverlay() noexcept { return *fpsOverlay_; }
  [[nodiscard]] SaveNotice& saveNotice() noexcept { return *saveNotice_; }
  [[nodiscard]] RecordsKeeper& records() noexcept { return *records_; }
  /// Every run recorded; a kept one (or one from a file) watched in the game.
  [[nodiscard]] RunReplays& replays() noexcept { return *replays_; }
  /// The medals earned and the lifetime stats.
  [[nodiscard]] MedalKeeper& medals() noexcept { return *medals_; }
  /// The question whether to share scores, the board screen and the runs sent to the service.
  [[nodiscard]] ScoreScreens& scores() noexcept { return *scores_; }
  /// The window lost focus or the page was hidden: a run pauses (and its replay says so).
  void focusLost();
  /// Escape or a pad's Start: leaves a watched run, else answers, goes on or pauses as in a run.
  void escape();
  /// A key pressed while the question whether to share scores is open (its text arrives as text): the
  /// up and down arrows and Tab walk the field and the answers; on the field, left and right, Home and
  /// End move the caret, Backspace and Delete erase and Return answers yes; on an answer, Return presses
  /// it; Escape leaves the question. False for a key it has no use for (a letter, space: they type).
  bool questionKey(const std::string& key);
  /// The game's sounds, or nullptr in a silent session.
  [[nodiscard]] GameSounds* sounds() noexcept { return sounds_.get(); }

 private:
  /// The engine's screen size follows the front end's frame unless a run is watched.
  void fitScreen();
  /// The medals kept in the replays' store, beside them.
  MedalKeeper::Hooks MedalHooks(const ReplayShelf::Store& store);

  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<SpriteLibrary> sprites_;
  std::unique_ptr<render::SceneFrameBuilder> builder_;
  std::unique_ptr<SettingsLink> settingsLink_;
  std::unique_ptr<SceneLooks> looks_;
  std::unique_ptr<FpsOverlay> fpsOverlay_;
  std::unique_ptr<FocusPause> focusPause_;
  std::unique_ptr<SaveNotice> saveNotice_;
  std::unique_ptr<MenuFocus> menuFocus_;
  std::unique_ptr<ScenePicture> picture_;
  std::unique_ptr<HeadlessStep> step_;
  std::unique_ptr<GameSounds> sounds_;
  std::unique_ptr<RecordsKeeper> records_;
  std::unique_ptr<RunReplays> replays_;
  std::unique_ptr<MedalKeeper> medals_;
  std::unique_ptr<ScoreScreens> scores_;
  std::function<void()> afterFrame_;
  /// The front end's frame, once it said.
  int screenWidth_ = 0;
  int screenHeight_ = 0;
};
