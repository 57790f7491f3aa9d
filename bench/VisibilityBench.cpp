// Cost of the visibility step: every renderer against every enabled camera, with the callbacks it sends.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/backend/HeadlessDriver.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Renderer.h"
#include "platform/camera/VisibilitySystem.h"
#include "platform/core/Engine.h"

namespace {

// Counts heap allocations so the benchmark can show that a steady frame makes none.
std::atomic<long> g_allocations{0};

}  // namespace

// Replacing the global allocator is the point here; g++ takes the free() inside for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
  std::free(p);
}

namespace {

using namespace platform;

class Counter : public Component {
 public:
  int seen = 0;
  void OnBecameVisible() override { ++seen; }
  void OnBecameInvisible() override { --seen; }
};

/// A perspective and an orthographic camera over a field of renderers, some of them under parents.
void buildField(Engine& e, int count) {
  Camera& persp = e.CreateObject("Perspective").AddComponent<Camera>();
  persp.transform().setPosition({0, 20, -20});
  persp.transform().setEulerAngles({35, 0, 0});
  Camera& ortho = e.CreateObject("Orthographic").AddComponent<Camera>();
  ortho.orthographic = true;
  ortho.orthographicSize = 20;
  ortho.transform().setPosition({0, 50, 0});
  ortho.transform().setEulerAngles({90, 0, 0});
  GameObject* group = nullptr;
  for (int i = 0; i < count; ++i) {
    if (i % 10 == 0) group = &e.CreateObject("Group");
    GameObject& o = group->CreateChild("Thing");
    o.transform().setPosition(
        {static_cast<float>(i % 50) * 2.0f - 50.0f, 0.0f, static_cast<float>(i / 50) * 2.0f});
    auto& r = o.AddComponent<Renderer>();
    r.shape = static_cast<PrimitiveShape>(i % 5);
    o.AddComponent<Counter>();
  }
}

void BM_VisibilityStep(benchmark::State& state) {
  HeadlessDriver driver;
  Engine& e = driver.engine();
  const int count = static_cast<int>(state.range(0));
  const bool moving = state.range(1) != 0;
  driver.registerScene("Field", [count](Engine& engine) { buildField(engine, count); });
  driver.loadScene("Field");
  VisibilitySystem& system = e.module<VisibilitySystem>();
  std::vector<GameObject*> groups;
  for (GameObject* o : e.objects())
    if (o->name == "Group") groups.push_back(o);
  system.onVisibility();

  float offset = 0.0f;
  long frames = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    if (moving) {
      // Slide the whole field back and forth so objects keep crossing the views' edges.
      offset = offset > 40.0f ? -40.0f : offset + 0.5f;
      for (GameObject* g : groups) g->transform().setPosition({0.0f, 0.0f, offset});
    }
    system.onVisibility();
    ++frames;
  }
  state.counters["allocs/step"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
  state.counters["renderers"] = static_cast<double>(count);
}

}  // namespace

BENCHMARK(BM_VisibilityStep)->ArgsProduct({{200, 2000, 20000}, {0, 1}})->ArgNames({"renderers", "moving"});

BENCHMARK_MAIN();
