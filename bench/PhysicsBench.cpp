// Cost of one physics step as the number of moving trigger colliders grows. Each collider has its own
// body and drifts over the x-z plane; the plane grows with the count, so the density (and so the number
// of contacts per collider) stays the same and the time per step should grow about linearly.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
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

void BM_PhysicsStepMovingTriggers(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  PhysicsWorld& world = engine.module<PhysicsWorld>();
  std::mt19937 rng(12345);
  const float side = std::sqrt(kAreaPerCollider * static_cast<float>(count));
  std::uniform_real_distribution<float> place(-side / 2, side / 2);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
  std::uniform_real_distribution<float> speed(0.5f, 3.0f);
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < count; ++i) {
    GameObject& o = engine.CreateObject("Mover");
    o.transform().setPosition(Vector3(place(rng), 0.0f, place(rng)));
    auto& body = o.AddComponent<Rigidbody>();
    const float a = angle(rng);
    body.velocity = Vector3(std::cos(a), 0.0f, std::sin(a)) * speed(rng);
    auto& collider = o.AddComponent<BoxCollider>();
    collider.isTrigger = true;
    collider.size = Vector3(1.0f, 4.0f, 1.0f);
    bodies.push_back(&body);
  }
  // Let the buffers reach their working size first.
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
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - allocationsBefore) / std::max(steps, 1));
  state.counters["contacts"] = benchmark::Counter(static_cast<double>(contacts) / std::max(steps, 1));
  state.counters["colliders/s"] =
      benchmark::Counter(static_cast<double>(count) * steps, benchmark::Counter::kIsRate);
  state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(BM_PhysicsStepMovingTriggers)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
