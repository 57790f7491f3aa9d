// Cost of one physics step as the number of moving trigger colliders grows, beside a plain loop that
// computes the same answer: move the boxes, find the overlapping pairs in a uniform grid, tell new and
// ended contacts apart. Each collider has its own body and drifts over the x-z plane; the plane grows
// with the count, so the density (and the contacts per collider) stays the same. A run that finds no
// contacts measures nothing and fails.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Counts heap allocations, to show that a step in steady state makes none.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

constexpr float kAreaPerCollider = 4.0f;  // square units of plane per collider
constexpr int kStepsPerSwing = 100;       // velocities flip this often, so the crowd stays in place
const Vector3 kSize{1.0f, 4.0f, 1.0f};

/// The same crowd for the engine and for the plain loop.
struct Crowd {
  std::vector<Vector3> positions;
  std::vector<Vector3> velocities;

  explicit Crowd(int count) {
    std::mt19937 rng(12345);
    const float side = std::sqrt(kAreaPerCollider * static_cast<float>(count));
    std::uniform_real_distribution<float> place(-side / 2, side / 2);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> speed(0.5f, 3.0f);
    for (int i = 0; i < count; ++i) {
      const float x = place(rng);
      const float z = place(rng);
      positions.emplace_back(x, 0.0f, z);
      const float a = angle(rng);
      velocities.push_back(Vector3(std::cos(a), 0.0f, std::sin(a)) * speed(rng));
    }
  }
};

void report(benchmark::State& state, int steps, std::size_t contacts, long long allocations, int count) {
  if (contacts == 0) state.SkipWithError("no contacts: the step tested no pair");
  state.counters["contacts"] = benchmark::Counter(static_cast<double>(contacts) / std::max(steps, 1));
  state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocations) / std::max(steps, 1));
  state.counters["colliders/s"] =
      benchmark::Counter(static_cast<double>(count) * steps, benchmark::Counter::kIsRate);
}

void BM_PhysicsStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Crowd crowd(count);
  Engine engine;
  PhysicsWorld& world = engine.module<PhysicsWorld>();
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < count; ++i) {
    GameObject& o = engine.CreateObject("Mover");
    o.transform().setPosition(crowd.positions[static_cast<size_t>(i)]);
    auto& body = o.AddComponent<Rigidbody>();
    body.velocity = crowd.velocities[static_cast<size_t>(i)];
    auto& collider = o.AddComponent<BoxCollider>();
    collider.isTrigger = true;
    collider.size = kSize;
    bodies.push_back(&body);
  }
  // A frame with no time in it starts every component (colliders take part once started) and runs no
  // fixed step; then a few steps let the buffers reach their working size.
  engine.Frame(0.0f);
  for (int i = 0; i < 5; ++i) world.onFixedStep(Time::kFixedStep);

  int steps = 0;
  std::size_t contacts = 0;
  const long long allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    world.onFixedStep(Time::kFixedStep);
    contacts += world.contactCount();
    if (++steps % kStepsPerSwing == 0) {
      state.PauseTiming();
      for (Rigidbody* b : bodies) b->velocity = -b->velocity;
      state.ResumeTiming();
    }
  }
  report(state, steps, contacts, g_allocations.load() - allocationsBefore, count);
}

/// The simplest loop with the same answer: integrate, a uniform grid of cells twice the box's width,
/// pairs reported once (from the cell of their overlap's lowest corner), then new and ended pairs by a
/// merge of this step's sorted list with the last one's.
class PlainGrid {
 public:
  explicit PlainGrid(const Crowd& crowd) : positions_(crowd.positions), velocities_(crowd.velocities) {
    const float side = std::sqrt(kAreaPerCollider * static_cast<float>(positions_.size()));
    origin_ = -side;  // room for the drift
    cells_ = static_cast<int>(std::ceil(2.0f * side / kCell)) + 1;
    heads_.assign(static_cast<size_t>(cells_) * static_cast<size_t>(cells_), -1);
  }

  void step(float dt) {
    const size_t n = positions_.size();
    for (size_t i = 0; i < n; ++i) positions_[i] += velocities_[i] * dt;
    std::fill(heads_.begin(), heads_.end(), -1);
    links_.clear();
    for (size_t i = 0; i < n; ++i) {
      const Vector3 lo = positions_[i] - kSize * 0.5f;
      const Vector3 hi = positions_[i] + kSize * 0.5f;
      for (int u = cell(lo.x); u <= cell(hi.x); ++u) {
        for (int v = cell(lo.z); v <= cell(hi.z); ++v) {
          int& head = heads_[index(u, v)];
          links_.push_back({static_cast<std::uint32_t>(i), head});
          head = static_cast<int>(links_.size() - 1);
        }
      }
    }
    pairs_.clear();
    for (size_t c = 0; c < heads_.size(); ++c) {
      for (int p = heads_[c]; p >= 0; p = links_[static_cast<size_t>(p)].next) {
        for (int q = links_[static_cast<size_t>(p)].next; q >= 0; q = links_[static_cast<size_t>(q)].next) {
          const std::uint32_t i = links_[static_cast<size_t>(p)].box;
          const std::uint32_t j = links_[static_cast<size_t>(q)].box;
          const Vector3 d = glm::abs(positions_[i] - positions_[j]);
          if (d.x > kSize.x || d.y > kSize.y || d.z > kSize.z) continue;
          const int ou = cell(std::max(positions_[i].x, positions_[j].x) - kSize.x * 0.5f);
          const int ov = cell(std::max(positions_[i].z, positions_[j].z) - kSize.z * 0.5f);
          if (index(ou, ov) != c) continue;
          pairs_.emplace_back(std::min(i, j), std::max(i, j));
        }
      }
    }
    std::sort(pairs_.begin(), pairs_.end());
    entered_.clear();
    exited_.clear();
    std::set_difference(pairs_.begin(), pairs_.end(), last_.begin(), last_.end(),
                        std::back_inserter(entered_));
    std::set_difference(last_.begin(), last_.end(), pairs_.begin(), pairs_.end(),
                        std::back_inserter(exited_));
    last_.swap(pairs_);
  }
  void reverse() {
    for (Vector3& v : velocities_) v = -v;
  }
  [[nodiscard]] size_t contactCount() const { return last_.size(); }
  [[nodiscard]] size_t changes() const { return entered_.size() + exited_.size(); }

 private:
  static constexpr float kCell = 2.0f;
  struct Link {
    std::uint32_t box;
    int next;
  };
  [[nodiscard]] int cell(float x) const {
    return std::clamp(static_cast<int>(std::floor((x - origin_) / kCell)), 0, cells_ - 1);
  }
  [[nodiscard]] size_t index(int u, int v) const {
    return static_cast<size_t>(u) * static_cast<size_t>(cells_) + static_cast<size_t>(v);
  }

  std::vector<Vector3> positions_;
  std::vector<Vector3> velocities_;
  float origin_ = 0.0f;
  int cells_ = 1;
  std::vector<int> heads_;
  std::vector<Link> links_;
  using Pair = std::pair<std::uint32_t, std::uint32_t>;
  std::vector<Pair> pairs_, last_, entered_, exited_;
};

void BM_PlainGridBaseline(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  PlainGrid grid{Crowd(count)};
  for (int i = 0; i < 5; ++i) grid.step(Time::kFixedStep);
  int steps = 0;
  std::size_t contacts = 0;
  std::size_t changes = 0;
  const long long allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    grid.step(Time::kFixedStep);
    contacts += grid.contactCount();
    changes += grid.changes();
    if (++steps % kStepsPerSwing == 0) grid.reverse();
  }
  benchmark::DoNotOptimize(changes);
  report(state, steps, contacts, g_allocations.load() - allocationsBefore, count);
}

}  // namespace

// The game's crowds (under 200 colliders at level 9 with every upgrade), twice that, and a crowd of a
// thousand to show what a larger one would cost the sweep.
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainGridBaseline)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
