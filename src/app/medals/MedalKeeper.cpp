/*
 * Earns medals and counts stats from run events and from what changes between frames, then shows
 * and saves them. The constructor loads the book and starts listening; onEvent feeds the rules
 * and, at a run's end, the totals. afterFrame looks after the workshop, the title screen and the
 * banners, and ends with keep, which writes only a book marked dirty. A newly met medal goes
 * through earn, which marks the book and queues the banner. Runs that are watched count for
 * nothing, and finish closes a run still under way.
 */
#include "app/medals/MedalKeeper.h"

#include <algorithm>
#include <cmath>

#include "data/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "scenes/MedalBanner.h"
#include "scenes/MedalsScreen.h"
#include "scenes/ObjectNames.h"
#include "texts/Texts.h"

using platform::Engine;
using platform::GameObject;
using platform::Ref;

namespace {

constexpr const char* kUpgrades[] = {PrefKeys::kAmmo, PrefKeys::kDamage, PrefKeys::kHealth, PrefKeys::kTime};

std::string played(double seconds) {
  // Rounding to whole seconds comes first, so 59.6 shows as 1 minute 0 seconds, not 0 minutes 60.
  // From an hour up the seconds are left out: 3725 gives 1 hour 2 minutes.
  const long long total = std::llround(std::max(0.0, seconds));
  const std::string m = std::to_string(total / 60 % 60);
  if (total >= 3600) return Texts::Fill("stats.hours", {{"h", std::to_string(total / 3600)}, {"m", m}});
  return Texts::Fill("stats.minutes", {{"m", m}, {"s", std::to_string(total % 60)}});
}

}  // namespace

MedalKeeper::MedalKeeper(Engine& engine, Hooks hooks) : engine_(engine), hooks_(std::move(hooks)) {
  if (hooks_.load) {
    if (const std::optional<std::string> text = hooks_.load()) {
      std::string error;
      if (auto parsed = MedalBook::Parse(*text, error)) {
        book_ = std::move(*parsed);
      } else {
        platform::Debug::Log("medals: the saved medals and stats do not read (" + error +
                             "); starting afresh");
        // Has to run before the second load below, which finds out whether the hook moved the
        // damaged text away.
        if (hooks_.onDamaged) hooks_.onDamaged(error);
        // Still there, so not set aside: it is never written over unread.
        if (hooks_.load() == text) {
          // keep checks this flag, so nothing is written for the rest of the session; medals can
          // still be earned and shown.
          writable_ = false;
          platform::Debug::Log("medals: the damaged medals could not be set aside; this session keeps none");
        }
      }
    }
  }
  engine_.module<RunRecorder>().setListener(
      [this](const RunRecorder::Event& e, const RunRecorder::Run& run) { onEvent(e, run); });
}

MedalKeeper::~MedalKeeper() {
  // The listener captured `this`, so it must be taken off before the keeper is gone, and the
  // engine must still be alive at this point.
  engine_.module<RunRecorder>().setListener({});
}

void MedalKeeper::earn(MedalList::Id id) {
  // A medal already held ends here, so callers may ask again every frame without a second banner
  // or save.
  if (!book_.earn(id)) return;
  dirty_ = true;
  earnedNow_.push_back(id);
  toAnnounce_.push_back(id);
  platform::Debug::Log(std::string("medals: earned ") + MedalList::Key(id));
}

void MedalKeeper::onEvent(const RunRecorder::Event& e, const RunRecorder::Run& run) {
  if (e.kind == RunRecorder::Event::Kind::Start) {
    // Both answers are fixed when the run starts, so a daily run that passes midnight still counts
    // for the day it began.
    watched_ = hooks_.watching && hooks_.watching();
    day_ = hooks_.dailyDay ? hooks_.dailyDay() : 0;
    inRun_ = true;
  }
  // Events outside a run, before its start or after its end, are ignored too.
  if (watched_ || !inRun_) return;
  for (const MedalList::Id id : rules_.onEvent(e, run)) earn(id);
  if (e.kind == RunRecorder::Event::Kind::End) runEnded(run);
}

void MedalKeeper::runEnded(const RunRecorder::Run& run) {
  // Cleared first of all, so that finish does not count the same run again.
  inRun_ = false;
  // The run has to be in the totals before FromStats looks at them, or a medal it completes would
  // come one run late.
  book_.stats.addRun(run, day_);
  dirty_ = true;
  for (const MedalList::Id id : MedalRules::FromStats(book_.stats)) earn(id);
}

void MedalKeeper::finish() {
  if (inRun_ && !watched_) {
    // A run cut short has had no End event, so the recorder's last run is counted with the figures
    // it has so far.
    const std::vector<RunRecorder::Run>& runs = engine_.module<RunRecorder>().runs();
    if (!runs.empty()) runEnded(runs.back());
  }
  inRun_ = false;
  keep();
}

void MedalKeeper::keep() {
  if (!dirty_ || !writable_ || !hooks_.save) return;
  if (hooks_.writable && !hooks_.writable()) {
    // The book stays dirty, so the next frame tries again, and waited_ makes the write that
    // succeeds merge with the stored book first.
    waited_ = true;
    return;
  }
  if (waited_ && hooks_.load) {
    // The copy that held the progress meanwhile may have earned and counted too.
    std::string error;
    if (const std::optional<std::string> text = hooks_.load()) {
      if (const auto stored = MedalBook::Parse(*text, error)) book_ = book_.mergedWith(*stored);
    }
  }
  waited_ = false;
  hooks_.save(book_.Text());
  dirty_ = false;
}

void MedalKeeper::watchWorkshop() {
  const platform::PrefsStore& prefs = engine_.prefs();
  int steps = 0;
  int lowest = PrefKeys::kTopLevel;
  for (const char* key : kUpgrades) {
    const int level = prefs.getInt(key, 0);
    steps += level;
    lowest = std::min(lowest, level);
  }
  const int coins = prefs.getInt(PrefKeys::kCoins, 0);
  // Screws are spent where upgrade steps are bought: fewer screws and more steps in the same frame (an
  // erase takes both away, which spends nothing).
  if (engine_.activeScene().name == object_names::kWorkshopScene && lastCoins_ >= 0 && coins < lastCoins_ &&
      steps > lastSteps_) {
    // Going from 120 screws and 3 steps to 90 screws and 4 steps adds 30.
    book_.stats.screwsSpent += lastCoins_ - coins;
    dirty_ = true;
  }
  lastCoins_ = coins;
  lastSteps_ = steps;
  // `lowest` starts at the top level and only falls, so this holds only when no upgrade is below
  // it.
  if (lowest >= PrefKeys::kTopLevel) earn(MedalList::Id::FullWorkshop);
}

void MedalKeeper::showBanners() {
  // Medals earned while a scene change is pending stay queued for a later frame.
  if (toAnnounce_.empty() || !engine_.pendingScene().empty()) return;
  MedalBanner* banner = nullptr;
  if (const Ref<MedalBanner> found = engine_.FindObjectOfType<MedalBanner>()) {
    banner = &*found;
  } else {
    Ref<GameObject> canvas = engine_.Find(object_names::kHudCanvas);
    if (!canvas) canvas = engine_.Find(object_names::kTitleMenu);
    // With no canvas to carry a banner the queue is left as it is, and the next frame looks again.
    if (!canvas) return;
    banner = &MedalBanner::Build(*canvas, engine_.activeScene().name == object_names::kRunScene);
  }
  for (const MedalList::Id id : toAnnounce_)
    banner->Queue(Texts::Get(MedalList::NameKey(id)), MedalList::Sprite(id));
  toAnnounce_.clear();
}

std::vector<std::string> MedalKeeper::statLines() const {
  const LifetimeStats& s = book_.stats;
  // The two bests below take the higher of the book and these records, so the screen never shows
  // less than either. Without the hook the book is compared with a default record.
  const RunRecords records = hooks_.records ? hooks_.records() : RunRecords{};
  const auto line = [](const char* key, long long n) { return Texts::Fill(key, {{"n", std::to_string(n)}}); };
  return {line("stats.runs", s.runs),
          Texts::Fill("stats.time", {{"time", played(s.secondsPlayed)}}),
          line("stats.turrets", s.turretKills),
          line("stats.drills", s.drillKills),
          line("stats.planes", s.planeKills),
          line("stats.bosses", s.bossesBeaten),
          line("stats.screwsEarned", s.screwsEarned),
          line("stats.screwsSpent", s.screwsSpent),
          line("stats.bestLevel", std::max(s.bestLevel, records.bestLevel)),
          line("stats.bestPoints", std::max(s.bestPoints, records.bestPoints)),
          line("stats.bestDaily", s.bestDaily)};
}

void MedalKeeper::showTitle(bool fresh) {
  const Ref<GameObject> menu = engine_.Find(object_names::kTitleMenu);
  if (!menu) return;
  platform::Transform* button = menu->transform().Find(object_names::kMedalsButton);
  if (fresh && button == nullptr) {
    // The screen is built for as many stat rows as statLines gives, and Show is then passed the
    // same list.
    MedalsScreen& screen = MedalsScreen::Build(*menu, MedalList::kCount, statLines().size());
    button = menu->transform().Find(object_names::kMedalsButton);
    std::vector<MedalsScreen::Medal> medals;
    for (const MedalList::Id id : MedalList::All()) {
      medals.push_back({Texts::Get(MedalList::NameKey(id)), Texts::Get(MedalList::AboutKey(id)),
                        MedalList::Sprite(id), book_.has(id)});
    }
    screen.Show(Texts::Fill("medals.title", {{"earned", std::to_string(book_.earnedCount())},
                                             {"all", std::to_string(MedalList::kCount)}}),
                medals, statLines());
  }
  // Made after the settings panel, the button would sit over it: it steps aside while that is open.
  const bool settingsOpen = static_cast<bool>(engine_.Find(object_names::kSettingsPanel));
  // The two being equal means the button is in the wrong state, shown with the panel open or
  // hidden with it closed. Otherwise SetActive is not called.
  if (button != nullptr && button->gameObject().activeSelf() == settingsOpen)
    button->gameObject().SetActive(!settingsOpen);
}

void MedalKeeper::afterFrame() {
  const platform::Scene& scene = engine_.activeScene();
  // Compares handles, not names, so a scene of the same name under another handle counts as new.
  const bool fresh = scene.handle != sceneHandle_;
  sceneHandle_ = scene.handle;
  // Minus one means there is no earlier frame to compare with, so a change of screws between
  // scenes is not taken for spending.
  if (fresh) lastCoins_ = -1;
  if (!(hooks_.watching && hooks_.watching())) {
    // Runs before showBanners, so a medal for a full workshop can be announced in the same frame.
    watchWorkshop();
    if (scene.name == object_names::kTitleScene) showTitle(fresh);
    showBanners();
  }
  // Outside the test above, so changes still unsaved are written even while a run is being
  // watched.
  keep();
}
