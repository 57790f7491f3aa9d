// A long autoplay session (hours of game time) that samples the live objects and the memory in use, to
// show that neither grows as runs follow runs. Not part of the tests: tools/soak.sh runs it.
//   SoakRun [--hours H] [--sample-minutes M] [--seed N] [--resources DIR]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/autoplay/Autoplay.h"
#include "app/controls/GameControls.h"
#include "app/records/RunRecorder.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"
#include "scenes/GameScenes.h"

namespace {

// Takes the second field of statm, which counts resident pages, and scales it by the page size in
// kB: with 4096-byte pages, 2500 pages give 10000. If the file can't be read, both counts stay 0
// and so does the result.
long residentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// One reading taken between frames; hours is game time worked out from the frame number, not wall
// time.
struct Sample {
  double hours;
  std::size_t objects;
  long kilobytes;
  std::size_t runs;
};

}  // namespace

int main(int argc, char** argv) {
  double hours = 4.0;
  double sampleMinutes = 10.0;
  unsigned long long seed = 1;
  std::string resources = CANNON_RESOURCES;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--hours") {
      hours = std::atof(value.c_str());
    } else if (flag == "--sample-minutes") {
      sampleMinutes = std::atof(value.c_str());
    } else if (flag == "--seed") {
      seed = std::strtoull(value.c_str(), nullptr, 10);
    } else if (flag == "--resources") {
      resources = value;
    } else {
      std::fprintf(stderr, "SoakRun: unknown option '%s'\n", flag.c_str());
      return 2;
    }
  }
  // Written as negated comparisons so that a NaN is refused too. Text that atof can't read becomes
  // 0 and also ends here.
  if (!(hours > 0.0) || !(sampleMinutes > 0.0)) {
    std::fprintf(stderr, "SoakRun: --hours and --sample-minutes must be above 0\n");
    return 2;
  }

  platform::EngineSettings settings;
  settings.resourcesDir = resources;
  settings.dataPath = resources;
  platform::Engine engine(settings);
  // Seeded before the first scene loads, so random draws made while loading follow the seed as
  // well.
  platform::Random::InitState(seed);
  RegisterGameScenes(engine);
  engine.LoadScene("PantallaIni");
  GameControls controls(engine);
  Autoplay player(engine, controls);
  RunRecorder& recorder = engine.module<RunRecorder>();

  constexpr int kFps = 60;
  const auto frames = static_cast<long long>(hours * 3600.0 * kFps);
  const auto every = static_cast<long long>(sampleMinutes * 60.0 * kFps);
  std::vector<Sample> samples;
  std::printf("%10s %10s %10s %8s\n", "game h", "objects", "RSS kB", "runs");
  // The end is inclusive: 4 hours is 864000 frames and 10 minutes is 36000, which gives 25
  // samples. Frame 0 always samples, before anything is played, so samples.back() is valid after
  // the loop.
  for (long long frame = 0; frame <= frames; ++frame) {
    if (frame % every == 0) {
      samples.push_back({static_cast<double>(frame) / kFps / 3600.0, engine.objectCount(),
                         residentKilobytes(), recorder.runs().size()});
      const Sample& s = samples.back();
      std::printf("%10.2f %10zu %10ld %8zu\n", s.hours, s.objects, s.kilobytes, s.runs);
      // Flushed per row so progress shows during a long soak even when the output goes to a file
      // or pipe.
      std::fflush(stdout);
    }
    controls.beginFrame();
    player.beforeFrame();
    engine.Frame(1.0f / kFps);
  }
  // The first hour (or quarter of a shorter soak) warms the caches; compare what follows with it.
  const double warm = std::min(1.0, hours / 4.0);
  std::size_t mostObjects = 0;
  long firstKb = 0, lastKb = samples.back().kilobytes, mostKb = 0;
  for (const Sample& s : samples) {
    // Zero marks the baseline as not yet taken, so only the first sample at or past the warm-up
    // sets it. With the defaults that is the seventh, at 1.00 h.
    if (s.hours >= warm && firstKb == 0) firstKb = s.kilobytes;
    // The peaks include the warm-up samples, but a spike between two samples goes unseen.
    mostObjects = std::max(mostObjects, s.objects);
    mostKb = std::max(mostKb, s.kilobytes);
  }
  std::printf(
      "soak: %.2f game hours, %zu runs, most live objects %zu, RSS after %.2f h %ld kB, at the end "
      "%ld kB, highest %ld kB\n",
      hours, samples.back().runs, mostObjects, warm, firstKb, lastKb, mostKb);
  // Growth doesn't change the exit status; the printed figures have to be judged by whoever reads
  // them.
  return 0;
}
