// Long seeded runs recorded before the engine's caches went in: the same seed and input must still give
// byte for byte the same log and summary, and frame for frame the same world.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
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
  std::string name;
  std::vector<std::string> args;
};

/// The runs listed in recorded/runs.txt, the list tools/rerecord.sh records them from.
std::vector<Recording> recordings() {
  std::vector<Recording> out;
  std::istringstream lines(test_support::FileText(fs::path(CANNON_RECORDED_DIR) / "runs.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Recording r;
    words >> r.name;
    for (std::string w; words >> w;) r.args.push_back(w);
    out.push_back(r);
  }
  return out;
}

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
  EXPECT_EQ(test_support::FileText(log), test_support::FileText(recorded / (r.name + ".log")));
  EXPECT_EQ(test_support::FileText(summary), test_support::FileText(recorded / (r.name + ".json")));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Seeded, RecordedRun, ::testing::ValuesIn(recordings()),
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
  // Each byte is mixed in by xor and then spread by the multiplication, which wraps modulo 2^64.
  // The result depends on the order of the bytes as well as on their values.
  void add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 1099511628211ull;
    }
  }
  // Hashes the raw bytes of v, so T must have no padding, whose content is not fixed; that is why
  // vectors and boxes are passed number by number. Floats must match to the bit: 0.0 and -0.0
  // compare equal but hash differently.
  template <class T>
  void value(const T& v) {
    add(&v, sizeof v);
  }
  void text(const std::string& s) { add(s.data(), s.size()); }
  // Adds one frame's state to the running hash. The order of the objects and of their components
  // counts too, and adding, dropping or reordering a value here makes the recorded hash useless
  // until it is recorded again.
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
          // A renderer's height is not part of the hash, only its box in x and z.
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
  // The standard 64-bit FNV starting value, which is also the hash of no input at all.
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Adds nothing to the session; it gives the test below a suite name of its own.
struct RecordedWorld : e2e::GameSession {};

TEST_F(RecordedWorld, EveryFrameMatchesTheRecording) {
  // The digest in recorded/world-digest.txt; tools/rerecord.sh writes it anew for a change that means to
  // change runs, taking it from CANNON_WORLD_DIGEST_TO, where this writes what it saw.
  const std::uint64_t recorded =
      std::stoull(test_support::FileText(fs::path(CANNON_RECORDED_DIR) / "world-digest.txt"));
  start(11);
  autoplay = true;
  WorldDigest digest;
  for (int i = 0; i < 60 * 150; ++i) {
    if (i == 60 * 40) engine().settings().screenWidth = 1920, engine().settings().screenHeight = 1080;
    if (i == 60 * 55) engine().settings().screenWidth = 1080, engine().settings().screenHeight = 1920;
    frame();
    digest.world(engine());
  }
  if (const char* to = std::getenv("CANNON_WORLD_DIGEST_TO")) std::ofstream(to) << digest.hash() << "\n";
  EXPECT_EQ(digest.hash(), recorded) << "the world's digest is now " << digest.hash();
}

}  // namespace
