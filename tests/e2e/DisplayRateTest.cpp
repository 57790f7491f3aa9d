// A front end presents at whatever rate its display runs, while the game's frames go at a fixed 60 a
// second (FixedStepClock): the same seed and input must give the same run at every display rate.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/InputScript.h"
#include "app/frame/FixedStepClock.h"
#include "app/headless/HeadlessStep.h"
#include "cannon/CanonMovement.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"

using namespace platform;

namespace {

constexpr std::uint64_t kSeed = 11;
constexpr long long kPlayFrames = 45 * 60;

// A title tap, some firing of our own and a pause; the built-in player plays the rest (and goes on
// from the pause).
const char* const kScript =
    "0.5 tap Jugar\n"
    "2 key space down\n"
    "4 key space up\n"
    "20 tap Pausa\n";

/// Presents: the real time from one present to the next.
struct Display {
  const char* name;
  std::vector<double> intervals;  // cycled
};

/// The game as a windowed front end runs it, fed presents at a display's pace.
class FrontEndRun {
 public:
  explicit FrontEndRun(bool fixedStep) : fixedStep_(fixedStep) {
    EngineSettings settings;
    settings.resourcesDir = CANNON_SOURCE_RESOURCES;
    settings.screenWidth = 540;
    settings.screenHeight = 960;
    driver_ = std::make_unique<HeadlessDriver>(settings);
    Random::InitState(kSeed);
    RegisterGameScenes(driver_->engine());
    step_ = std::make_unique<HeadlessStep>(
        driver_->engine(), InputScript::Parse(kScript, "script"), [](int, int) {},
        [this](const std::string& p) { problems_.push_back(p); });
    step_->setAutoplay(true);
    driver_->engine().LoadScene(kFirstGameScene);
  }

  /// Presents until the game has run `frames` frames; returns the run's digest.
  std::string play(const Display& display, long long frames) {
    std::size_t next = 0;
    while (step_->frames() < frames) {
      const double interval = display.intervals[next++ % display.intervals.size()];
      if (fixedStep_) {
        const int due = clock_.advance(interval);
        for (int i = 0; i < due && step_->frames() < frames; ++i) step_->step(FixedStepClock::kStep);
      } else {
        step_->step(interval);  // what a loop does that feeds the display's time straight to the game
      }
    }
    return digest();
  }

 private:
  std::string digest() {
    Engine& e = driver_->engine();
    std::ostringstream out;
    out << "scene " << e.activeScene().name << "\ntime " << Time::time() << "\nframes " << Time::frameCount()
        << "\nobjects " << e.objectCount() << "\n";
    for (const char* label : {"Puntuacion", "CoinPunt", "NumBalas"}) {
      if (const Ref<GameObject> o = e.Find(label))
        out << label << " " << o->GetComponent<Text>()->text << "\n";
    }
    if (const Ref<GameObject> cannon = e.Find("CanonPro")) {
      const Vector3 p = cannon->transform().position();
      out << "cannon " << p.x << " " << p.y << " " << p.z << "\n";
    }
    for (const std::string& p : problems_) out << "problem " << p << "\n";
    for (const std::string& line : driver_->log().lines()) out << line << "\n";
    return out.str();
  }

  bool fixedStep_;
  std::unique_ptr<HeadlessDriver> driver_;
  std::unique_ptr<HeadlessStep> step_;
  std::vector<std::string> problems_;
  FixedStepClock clock_;
};

std::string run(const Display& display, bool fixedStep = true) {
  FrontEndRun game(fixedStep);
  return game.play(display, kPlayFrames);
}

const Display kSixty{"60 Hz", {1.0 / 60.0}};

}  // namespace

TEST(DisplayRate, TheSameSeedAndInputGiveTheSameRunAtEveryDisplayRate) {
  const std::string reference = run(kSixty);
  ASSERT_NE(reference.find("scene Scene1"), std::string::npos) << reference.substr(0, 400);
  const Display displays[] = {
      {"30 Hz", {1.0 / 30.0}},
      {"59.94 Hz", {1.0 / 59.94}},
      {"60 Hz with jitter", {1.0 / 60.0 + 0.0012, 1.0 / 60.0 - 0.0009, 1.0 / 60.0 - 0.0003}},
      {"75 Hz", {1.0 / 75.0}},
      {"120 Hz", {1.0 / 120.0}},
      {"144 Hz", {1.0 / 144.0}},
      {"240 Hz", {1.0 / 240.0}},
      {"a slow machine", {0.045, 0.030, 0.052}},
  };
  for (const Display& d : displays) {
    const std::string digest = run(d);
    EXPECT_EQ(digest, reference) << d.name;
  }
}

TEST(DisplayRate, FeedingTheDisplaysTimeStraightToTheGameWouldNotRepeat) {
  // Why the clock is there: with the display's own frame time the same seed and input play another run.
  // The same stretch of game time: 144 frames at 144 Hz for every 60 at 60 Hz. The clocks are left out
  // of the comparison (their sums round differently); what happened in the run is compared.
  const auto withoutFrameCount = [](std::string digest) {
    for (const char* line : {"\ntime ", "\nframes "}) {
      const std::size_t at = digest.find(line);
      digest.erase(at, digest.find('\n', at + 1) - at);
    }
    return digest;
  };
  std::string fast;
  {
    FrontEndRun game(false);
    fast = withoutFrameCount(game.play({"144 Hz", {1.0 / 144.0}}, kPlayFrames * 144 / 60));
  }
  std::string sixty;
  {
    FrontEndRun game(false);
    sixty = withoutFrameCount(game.play(kSixty, kPlayFrames));
  }
  EXPECT_NE(fast, sixty);
}
