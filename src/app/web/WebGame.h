#pragma once

#include <memory>
#include <string>
#include <vector>

#include <emscripten/html5.h>

#include "app/frame/FixedStepClock.h"
#include "app/frame/PortraitFrame.h"
#include "app/web/WebOptions.h"
#include "platform/math/Math.h"
#include "render/Frame.h"

namespace platform {
class LogSink;
}  // namespace platform
class BrowserRecords;
class BrowserReplays;
class WebInput;
class WebSoundSettings;
class WindowedSession;

/// The game in a browser page: the engine with the game's scenes on a WebGL2 canvas, driven by the
/// page's animation frames at a fixed 60 game frames a second, in a portrait frame centred in the
/// page's safe area. Touches, the mouse and the keyboard feed the engine's input; the page hidden pauses
/// a run as focus loss does on the desktop; a phone held sideways pauses it too and shows, over the
/// whole page, that it is played upright, until it is; a lost GPU context is rebuilt when the browser
/// gives it back; progress and the sound choice live in the browser's storage.
class WebGame {
 public:
  /// The backing store holds at most this many pixels (a 1080 x 1920 phone), so a DPR 3 tablet does not
  /// draw three times what the eye can tell apart at a fraction of the frame rate.
  static constexpr double kMaxBackingPixels = 1080.0 * 1920.0;
  /// Where fewer frames than this are drawn a second while the game runs, the backing store shrinks by a
  /// step (never below one pixel per CSS pixel): a slow GPU gets a softer picture instead of a slow game.
  static constexpr double kSlowFramesPerSecond = 40.0;
  static constexpr double kShrinkStep = 0.75;
  static constexpr const char* kCanvas = "#canvas";
  static constexpr const char* kStage = "#stage";

  explicit WebGame(WebOptions options);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  /// Builds everything and loads the first scene; false (after telling the page why) when there is no
  /// WebGL2 context.
  bool start();
  /// One animation frame: game frames due, then the picture if anything changed.
  void tick(double nowMs);
  /// The page's text field holds `text` now (a phone's keyboard typed into it).
  void nameTyped(const std::string& text);

  void toggleMute();
  /// Full screen on or off (the page's own layout stays; the browser drops its bars). Inside a touch,
  /// click or key event it happens at once; outside one the browser's rule defers it to the next.
  void toggleFullscreen();
  /// The page is going away or out of sight: a run pauses and progress is saved.
  void pageHidden();
  void pageShown();
  /// A small JSON picture of the game for the page's tests and the budget script.
  [[nodiscard]] std::string stateJson();
  /// Plays back a replay file the player picked (base64); empty when it plays, else the one line that
  /// says why not, which the player is shown too.
  std::string importReplay(const std::string& base64);
  /// The centre of the active UI control `name` in CSS pixels of the page, as JSON, or "null".
  [[nodiscard]] std::string controlJson(const std::string& name);

 private:
  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
  static EM_BOOL onResize(int type, const EmscriptenUiEvent* e, void* self);
  static EM_BOOL onContextLost(int type, const void* reserved, void* self);
  static EM_BOOL onContextRestored(int type, const void* reserved, void* self);

  bool createContext();
  void createRenderer();
  void dropRenderer();
  /// Sizes the canvas from the stage's CSS size and the device pixel ratio; the frame is the engine's screen.
  void layout();
  /// The engine's screen is the frame's, except while a run is watched (its recorded one); the canvas
  /// holds the engine's screen's pixels.
  void fitScreen();
  /// A position in CSS pixels from the canvas's top-left as engine pixels (bottom-left origin), held
  /// inside the frame.
  [[nodiscard]] platform::Vector2 toEngine(double cssX, double cssY) const;
  /// The first touch, click or key: browsers let sound start only now.
  void unlockSound();
  /// Another tab that held the save closed: this one takes it over where no run is in play.
  void takeOverSave();
  void draw();
  /// Counts drawn frames over a few seconds and shrinks the backing store where drawing is too slow.
  void watchFrameRate(double nowMs, bool drew);
  void keyAction(const std::string& name);
  /// Whether a press or release at `at` (engine pixels) falls on one of the settings' full-screen
  /// buttons: the browser grants full screen only inside the touch's own event, so the page switches it
  /// there rather than when the game hears of the tap a frame later.
  [[nodiscard]] bool onFullScreenButton(platform::Vector2 at) const;
  void pointerDown(int pointer, platform::Vector2 at);
  void pointerUp(int pointer, platform::Vector2 at);
  /// The page turned sideways on a phone, or back upright.
  void turnedSideways();
  void turnedUpright();
  void drawTurnScreen();
  /// A key while a name is typed; true when it was the name's.
  bool typeName(const EmscriptenKeyboardEvent* e);
  /// Keeps the page's text field (a phone's keyboard) in step with the name being typed.
  void syncTextEntry();

  WebOptions options_;
  std::unique_ptr<platform::LogSink> logSink_;
  std::unique_ptr<BrowserRecords> browserRecords_;
  std::unique_ptr<BrowserReplays> browserReplays_;
  std::unique_ptr<WindowedSession> session_;
  std::unique_ptr<WebInput> input_;
  std::unique_ptr<WebSoundSettings> sound_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  FixedStepClock clock_;
  PortraitFrame portrait_;
  int canvasWidth_ = 0;
  int canvasHeight_ = 0;
  double cssScale_ = 1.0;
  /// Where the canvas was last placed (drawable pixels), at which scale.
  PixelRect placed_;
  double placedScale_ = 0.0;
  double maxBackingPixels_ = kMaxBackingPixels;
  double rateSince_ = -1.0;
  int rateDrawn_ = 0;
  int rateDue_ = 0;
  double lastMs_ = -1.0;
  long long drawn_ = 0;
  bool contextLost_ = false;
  bool hidden_ = false;
  bool soundUnlocked_ = false;
  bool needsDraw_ = true;
  bool shownOnce_ = false;
  bool textEntryOn_ = false;
  std::string textEntryShown_;
  bool firstFrameShown_ = false;
  /// A phone (a finger is its pointer) held with its long side across: the game waits.
  bool sideways_ = false;
  render::Frame turnPicture_;
  /// The pointer pressed on a full-screen button (kNoPointer: none), and whether its release switched.
  int fullScreenPointer_ = kNoPointer;
  bool fullScreenSwitched_ = false;
  bool fullScreenAvailable_ = false;
  static constexpr int kNoPointer = -1000;
  static constexpr int kMousePointer = -1;
};
