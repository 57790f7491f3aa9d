// Long seeded runs recorded before the engine's caches went in: the same seed and input must still give
// byte for byte the same log and summary, and frame for frame the same world.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/SimOptions.h"
#include "app/sim/SimRunner.h"
#include "e2e/GameSession.h"
#include "platform/camera/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;

struct Recording {
  const char* name;
  std::vector<std::string> args;
};

class RecordedRun : public ::testing::TestWithParam<Recording> {};

TEST_P(RecordedRun, RepeatsTheRecordedLogAndSummary) {
  const Recording& r = GetParam();
  const fs::path recorded = CANNON_RECORDED_DIR;
  const fs::path dir =
      fs::temp_directory_path() / ("cannon-recorded-" + std::to_string(::getpid()) + "-" + r.name);
  fs::create_directories(dir);
  const fs::path log = dir / "run.log";
  const fs::path summary = dir / "run.json";
  std::vector<std::string> args = r.args;
  for (std::string& a : args) {
    if (a.rfind("@", 0) == 0) a = (recorded / a.substr(1)).string();
  }
  args.insert(args.end(),
              {"--resources", CANNON_SOURCE_RESOURCES, "--log", log.string(), "--summary", summary.string()});
  std::ostringstream err;
  SimRunner runner(ParseSimOptions(args), dir.string());
  EXPECT_EQ(runner.run(err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  // Compared as whole strings so a failure shows where they part.
  EXPECT_EQ(test_support::FileText(log), test_support::FileText(recorded / (std::string(r.name) + ".log")));
  EXPECT_EQ(test_support::FileText(summary),
            test_support::FileText(recorded / (std::string(r.name) + ".json")));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Seeded, RecordedRun,
                         ::testing::Values(Recording{"autoplay-600s-seed7",
                                                     {"--autoplay", "--seconds", "600", "--seed", "7"}},
                                           Recording{"screens-240s-seed3",
                                                     {"--autoplay", "--seconds", "240", "--seed", "3",
                                                      "--screen", "720x1280", "--input", "@screens.txt"}}),
                         [](const ::testing::TestParamInfo<Recording>& info) {
                           std::string n = info.param.name;
                           for (char& c : n) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return n;
                         });

/// FNV-1a over everything the engine computes for the game: where each object is, whether it is active
/// in the hierarchy, what each renderer's camera test gave, each collider's box and each UI rectangle.
class WorldDigest {
 public:
  void add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 1099511628211ull;
    }
  }
  template <class T>
  void value(const T& v) {
    add(&v, sizeof v);
  }
  void text(const std::string& s) { add(s.data(), s.size()); }
  void world(platform::Engine& engine) {
    using namespace platform;
    for (GameObject* o : engine.objects()) {
      text(o->name);
      value(o->sequence());
      value(o->activeInHierarchy());
      const Vector3 p = o->transform().position();
      const Quaternion q = o->transform().rotation();
      const Vector3 s = o->transform().lossyScale();
      value(p.x), value(p.y), value(p.z);
      value(q.w), value(q.x), value(q.y), value(q.z);
      value(s.x), value(s.y), value(s.z);
      for (const auto& c : o->components()) {
        if (const auto* r = dynamic_cast<const Renderer*>(c.get())) {
          value(r->isVisible());
          const Bounds b = r->bounds();
          value(b.center.x), value(b.center.z), value(b.extents.x), value(b.extents.z);
        } else if (const auto* col = dynamic_cast<const Collider*>(c.get())) {
          const Bounds b = col->bounds();
          value(b.center.x), value(b.center.y), value(b.center.z), value(b.extents.x);
        } else if (const auto* rt = dynamic_cast<const RectTransform*>(c.get())) {
          const Rect r = rt->screenRect();
          value(r.x), value(r.y), value(r.width), value(r.height);
        }
      }
    }
  }
  [[nodiscard]] std::uint64_t hash() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

struct RecordedWorld : e2e::GameSession {};

TEST_F(RecordedWorld, EveryFrameMatchesTheRecording) {
  // Recorded with the engine that walked every parent chain on each query, and again once the settings
  // panel, the run's level and banners, the daily run's and the replays' entries all became the windowed
  // front end's, not the headless game's: the headless title has only its own buttons again.
  constexpr std::uint64_t kRecorded = 4502430637151761674ull;
  start(11);
  autoplay = true;
  WorldDigest digest;
  for (int i = 0; i < 60 * 150; ++i) {
    if (i == 60 * 40) engine().settings().screenWidth = 1920, engine().settings().screenHeight = 1080;
    if (i == 60 * 55) engine().settings().screenWidth = 1080, engine().settings().screenHeight = 1920;
    frame();
    digest.world(engine());
  }
  EXPECT_EQ(digest.hash(), kRecorded);
}

}  // namespace
