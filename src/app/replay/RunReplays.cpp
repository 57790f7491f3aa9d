/*
 * Joins the recorder, the shelf, the daily bests and the player to the game's scenes. Around a
 * normal frame, beforeFrame() seeds a requested daily run and lets the recorder look at the input;
 * afterFrame() closes finished runs, which come back through kept() to be stored, then acts on
 * pressed buttons and updates the menus. Watching takes the place of those frames: watch() closes
 * the recording and puts a player on the same engine, stepWatching() drives it, and stopWatching()
 * gives the engine back and loads the title.
 */
#include "app/replay/RunReplays.h"

#include "app/controls/FocusPause.h"
#include "app/replay/DailySeed.h"
#include "app/replay/ReplayError.h"
#include "app/replay/ReplayFile.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/random/Random.h"
#include "platform/ui/Text.h"
#include "scenes/FrontEndButton.h"
#include "scenes/GameHud.h"
#include "scenes/ObjectNames.h"
#include "scenes/TitleScene.h"
#include "texts/Texts.h"

using platform::Engine;
using platform::GameObject;
using platform::Ref;

namespace {

std::string dayName(std::uint32_t day) {
  return "daily-" + std::to_string(day);
}

}  // namespace

const std::vector<std::string>& RunReplays::ControlNames() {
  static const std::vector<std::string> names = {object_names::kStick, object_names::kFireButton,
                                                 object_names::kCameraButton, object_names::kPauseButton};
  return names;
}

// The store is copied into store_ first and only then moved into the shelf, so both can use it.
// The recorder's handler captures `this`, which ties it to this object's address.
RunReplays::RunReplays(Engine& engine, ReplayShelf::Store store)
    : engine_(engine),
      store_(store),
      shelf_(std::move(store)),
      recorder_(engine, [this](Replay&& r) { kept(std::move(r)); }),
      today_([] { return DailySeed::Today(); }) {
  if (!store_.load) return;
  if (const auto bytes = store_.load("daily")) {
    std::string error;
    // Text that does not parse is reported to the store, and the daily bests start empty.
    if (auto parsed = DailyBests::Parse(std::string(bytes->begin(), bytes->end()), error)) {
      daily_ = std::move(*parsed);
    } else if (store_.onDamaged) {
      store_.onDamaged("daily", error);
    }
  }
}

RunReplays::~RunReplays() = default;

// Runs inside the recorder's afterFrame() or finish(), as a run's replay is handed over.
void RunReplays::kept(Replay&& replay) {
  shelf_.add(replay);
  if (onRun_) onRun_(replay, ReplayFile::Encode(replay));
  if (replay.kind != Replay::Kind::Daily) return;
  // Copied before the offer, which can push an old day out; comparing the two lists afterwards
  // shows whose replay to remove.
  const auto before = daily_.days();
  // The offer comes first in the test, so the bests in memory are updated even when the store
  // cannot save.
  if (!daily_.offer(replay.day, replay.result.points) || !store_.save) return;
  store_.save(dayName(replay.day), ReplayFile::Encode(replay));
  const std::string text = daily_.Text();
  store_.save("daily", std::vector<std::uint8_t>(text.begin(), text.end()));
  // A day that fell out of the thirty takes its replay with it.
  for (const auto& [day, points] : before) {
    if (daily_.days().count(day) == 0 && store_.remove) store_.remove(dayName(day));
  }
}

void RunReplays::beforeFrame(float frameTime) {
  if (dailyPending_ != 0 && engine_.pendingScene() == object_names::kRunScene) {
    // The frame that loads the run starts from the day's seed: the same road for every player that day.
    platform::Random::InitState(DailySeed::Seed(dailyPending_));
    recorder_.markNextRunDaily(dailyPending_);
    dailyPending_ = 0;
  } else if (dailyPending_ != 0 && engine_.activeScene().name != object_names::kTitleScene &&
             engine_.pendingScene().empty()) {
    // The game settled in another scene without loading the run, so the request lapses and cannot
    // seed a later normal run.
    dailyPending_ = 0;
  }
  recorder_.beforeFrame(frameTime);
}

// The recorder goes first, so a run that ended in this frame is on the shelf before the buttons
// are handled and shown.
void RunReplays::afterFrame() {
  recorder_.afterFrame();
  takeAsks();
  showButtons();
}

void RunReplays::takeAsks() {
  std::optional<FrontEndAsk> asked;
  // Goes through all the buttons without stopping at the first ask; if two were pressed in one
  // frame, the last one visited wins.
  for (FrontEndButton* b : engine_.FindObjectsOfType<FrontEndButton>()) {
    if (b->TakeAsked()) asked = b->action;
  }
  if (!asked) return;
  std::string why;
  switch (*asked) {
    case FrontEndAsk::DailyRun:
      // A normal run in every rule, started the way JUGAR starts one; only its seed is the day's.
      dailyPending_ = today_();
      engine_.time().timeScale = 1.0f;
      engine_.LoadScene(object_names::kRunScene);
      return;
    case FrontEndAsk::WatchLast:
      if (shelf_.last() && !watch(shelf_.last()->bytes, why)) platform::Debug::Log("replay: " + why);
      return;
    case FrontEndAsk::WatchBest:
      if (shelf_.best() && !watch(shelf_.best()->bytes, why)) platform::Debug::Log("replay: " + why);
      return;
    case FrontEndAsk::ExportBest:
      if (shelf_.best() && sharing_.exportBest) sharing_.exportBest(shelf_.best()->bytes);
      return;
    case FrontEndAsk::ImportReplay:
      if (sharing_.pickFile) sharing_.pickFile();
      return;
  }
}

void RunReplays::showButtons() {
  const platform::Scene& scene = engine_.activeScene();
  // The handle tells a newly loaded scene from the one seen last frame, even when both have the
  // same name.
  const bool fresh = scene.handle != sceneHandle_;
  sceneHandle_ = scene.handle;
  if (fresh) watchShown_ = false;
  if (scene.name == object_names::kTitleScene) {
    const Ref<GameObject> menu = engine_.Find(object_names::kTitleMenu);
    if (!menu) return;
    if (fresh && !menu->transform().Find(object_names::kDailyRun)) TitleScene::AddFrontEndButtons(*menu);
    // Made after the title's settings panel, they would sit over it: they step aside while it is open.
    const bool settingsOpen = static_cast<bool>(engine_.Find(object_names::kSettingsPanel));
    for (const auto& [name, shown] :
         {std::pair{object_names::kDailyRun, true}, std::pair{object_names::kDailyBests, true},
          std::pair{object_names::kWatchLast, shelf_.last().has_value()},
          std::pair{object_names::kWatchBest, shelf_.best().has_value()},
          std::pair{object_names::kExportBest, shelf_.best() && sharing_.exportBest},
          std::pair{object_names::kImportReplay, static_cast<bool>(sharing_.pickFile)}}) {
      platform::Transform* t = menu->transform().Find(name);
      // Touches the object only when its state has to change, as this runs every frame on the
      // title.
      if (t && t->gameObject().activeSelf() != (shown && !settingsOpen))
        t->gameObject().SetActive(shown && !settingsOpen);
    }
    if (!fresh) return;
    if (const Ref<GameObject> label = engine_.Find(object_names::kDailyBests)) {
      const std::uint32_t today = today_();
      const auto shown = [&](std::optional<int> points) {
        return points ? std::to_string(*points) : Texts::Get("title.dailyNone");
      };
      if (const Ref<platform::Text> text = label->GetComponent<platform::Text>()) {
        text->text =
            Texts::Fill("title.dailyBest", {{"today", shown(daily_.best(today))},
                                            {"yesterday", shown(daily_.best(DailySeed::DayBefore(today)))}});
      }
    }
  }
  // The game-over menu's VER, once the run just ended is on the shelf.
  if (scene.name == object_names::kRunScene && !watchShown_ && shelf_.last()) {
    if (const Ref<GameObject> over = engine_.Find(object_names::kGameOverMenu)) {
      // While a take is open the shelf's last run is still an earlier one, so the button waits
      // until nothing is being recorded.
      if (over->transform().Find(object_names::kWatchRun) == nullptr && recorder_.recording() == 0) {
        GameHud::AddWatchButton(*over);
        watchShown_ = true;
      }
    }
  }
}

void RunReplays::focusLost(FocusPause& pause) {
  if (watched_) {
    stopWatching();
    return;
  }
  if (pause.onFocusLost()) recorder_.noteFocusPause();
}

// Decodes before closing the recorder. The bytes may be the shelf's own, which finish() can
// replace through kept(), and a replay that does not read leaves the current recording going.
bool RunReplays::watch(const std::vector<std::uint8_t>& bytes, std::string& why) {
  if (watched_) stopWatching();
  try {
    watchedReplay_ = ReplayFile::Decode(bytes);
  } catch (const ReplayError& e) {
    why = e.what();
    return false;
  }
  // A run being recorded ends here as a left one; the watched run itself is never recorded.
  recorder_.finish();
  // The player keeps a reference to the replay, so it is given the member, which is declared
  // before watched_ and so outlives it.
  watched_ = std::make_unique<ReplayPlayer>(watchedReplay_, engine_);
  return true;
}

bool RunReplays::stepWatching() {
  if (!watched_) return false;
  // Checked on both sides of the step, because step() itself takes in the player's input of this
  // frame: a touch found there ends the watching at once.
  if (!watched_->interrupted() && watched_->step() && !watched_->interrupted()) return true;
  stopWatching();
  return false;
}

// The order matters: destroying the player restores the game's own input, resync() then takes that
// as last seen, and only then is the title loaded over the replay's scene.
void RunReplays::stopWatching() {
  if (!watched_) return;
  watched_.reset();
  recorder_.resync();
  ++watchedRuns_;
  engine_.LoadScene(object_names::kTitleScene);
}

// kept() runs within this call, so the store must still be usable.
void RunReplays::finish() {
  recorder_.finish();
}
