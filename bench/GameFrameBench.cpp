// Cost of one whole frame of the game scene, played by the built-in player, at levels 0, 5 and 9. The run
// is brought to its level through the director's own level clock, played for a few seconds so the track
// fills, and then measured frame by frame. Everything a frame does is in it: components, physics,
// animation, visibility, UI, the player's look at the screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/autoplay/Autoplay.h"
#include "app/controls/GameControls.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"
#include "run/Score1.h"
#include "scenes/GameScenes.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Session {
  Engine engine;
  GameControls controls{engine};
  Autoplay player{engine, controls};

  explicit Session(EngineSettings settings) : engine(std::move(settings)) {}
  void frame() {
    controls.beginFrame();
    player.beforeFrame();
    engine.Frame(kFrame);
  }
};

EngineSettings settings() {
  EngineSettings s;
  s.resourcesDir = CANNON_RESOURCES_DIR;
  return s;
}

void BM_GameFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Random::InitState(7);
  auto session = std::make_unique<Session>(settings());
  Engine& engine = session->engine;
  RegisterGameScenes(engine);
  engine.LoadScene("Scene1");
  for (int i = 0; i < 30; ++i) session->frame();
  Ref<GameObject> director = engine.Find("DataBaseHandler");
  if (!director || !director->GetComponent<Score1>()) {
    state.SkipWithError("the game scene has no run director");
    return;
  }
  Score1& score = *director->GetComponent<Score1>();
  // The level clock runs on the frame's time step: each call takes one step off the countdown.
  for (int guard = 0; score.nivelActual() < level && guard < 100000; ++guard) score.Timer();
  for (int i = 0; i < 60 * 3; ++i) session->frame();

  for (auto _ : state) session->frame();
  state.counters["level"] = score.nivelActual();
  state.counters["objects"] = static_cast<double>(engine.objectCount());
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// Ten seconds of play at each level.
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(5)->Arg(9)->Iterations(600)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
