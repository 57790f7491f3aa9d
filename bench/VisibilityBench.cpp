// Cost of the visibility step: every renderer against every enabled camera, with the callbacks it sends.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Frustum.h"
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
// Over-aligned records count too.
void* operator new(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t /*align*/) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t /*size*/, std::align_val_t /*align*/) noexcept {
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

constexpr size_t kMovingEvery = 10;  // with moving renderers, this share of the groups moves
constexpr float kScrollStep = 0.1f;  // a scrolling camera's move a frame, about the game's track speed
constexpr float kScrollRange = 60.0f;

/// A scrolling camera's offset along the track: forwards over the field and back, kScrollStep a frame.
float scrollAt(long frame) {
  const auto steps = static_cast<long>(kScrollRange / kScrollStep);
  const long phase = frame % (2 * steps);
  return static_cast<float>(phase < steps ? phase : 2 * steps - phase) * kScrollStep;
}

/// A perspective and an orthographic camera over a field of renderers, some of them under parents.
const Vector3 kPerspectiveAt{0, 20, -20};
const Vector3 kOrthographicAt{0, 50, 0};

void buildField(Engine& e, int count) {
  Camera& persp = e.CreateObject("Perspective").AddComponent<Camera>();
  persp.transform().setPosition(kPerspectiveAt);
  persp.transform().setEulerAngles({35, 0, 0});
  Camera& ortho = e.CreateObject("Orthographic").AddComponent<Camera>();
  ortho.orthographic = true;
  ortho.orthographicSize = 20;
  ortho.transform().setPosition(kOrthographicAt);
  ortho.transform().setEulerAngles({90, 0, 0});
  GameObject* group = nullptr;
  for (int i = 0; i < count; ++i) {
    if (i % 10 == 0) group = &e.CreateObject("Group");
    GameObject& o = group->CreateChild("Thing");
    o.transform().setPosition(
        {static_cast<float>(i % 50) * 2.0f - 50.0f, 0.0f, static_cast<float>(i / 50) * 2.0f});
    auto& r = o.AddComponent<Renderer>();
    r.setShape(static_cast<PrimitiveShape>(i % 5));
    o.AddComponent<Counter>();
  }
}

/// Both cameras moved along the track by `offset`.
void scrollCameras(const std::vector<Camera*>& cameras, float offset) {
  cameras[0]->transform().setPosition(kPerspectiveAt + Vector3(0, 0, offset));
  cameras[1]->transform().setPosition(kOrthographicAt + Vector3(0, 0, offset));
}

void BM_VisibilityStep(benchmark::State& state) {
  HeadlessDriver driver;
  Engine& e = driver.engine();
  const int count = static_cast<int>(state.range(0));
  const bool moving = state.range(1) != 0;
  const bool scrolling = state.range(2) != 0;
  driver.registerScene("Field", [count](Engine& engine) { buildField(engine, count); });
  driver.loadScene("Field");
  VisibilitySystem& system = e.module<VisibilitySystem>();
  std::vector<GameObject*> groups;
  for (GameObject* o : e.objects())
    if (o->name == "Group") groups.push_back(o);
  system.onVisibility();
  const std::vector<Camera*> cameras = system.cameras();

  float offset = 0.0f;
  long frames = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    if (scrolling) scrollCameras(cameras, scrollAt(frames));
    if (moving) {
      // Slide one group in ten back and forth so its objects keep crossing the views' edges.
      offset = offset > 40.0f ? -40.0f : offset + 0.5f;
      for (size_t g = 0; g < groups.size(); g += kMovingEvery)
        groups[g]->transform().setPosition({0.0f, 0.0f, offset});
    }
    system.onVisibility();
    ++frames;
  }
  state.counters["allocs/step"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
  state.counters["renderers"] = static_cast<double>(count);
  int seen = 0;
  for (Renderer* r : system.renderers()) seen += r->isVisible();
  state.counters["visible"] = seen;
}

/// The simplest loop with the same answer: each renderer's world box kept in an array (moved by the
/// same offset), tested against the same frustums every frame (taken again from the cameras each frame
/// when they scroll), and a change of answer counted.
void BM_PlainFrustumBaseline(benchmark::State& state) {
  HeadlessDriver driver;
  Engine& e = driver.engine();
  const int count = static_cast<int>(state.range(0));
  const bool moving = state.range(1) != 0;
  const bool scrolling = state.range(2) != 0;
  driver.registerScene("Field", [count](Engine& engine) { buildField(engine, count); });
  driver.loadScene("Field");
  const std::vector<Camera*> cameras = e.module<VisibilitySystem>().cameras();
  std::vector<Frustum> frustums;
  for (Camera* c : cameras) frustums.push_back(c->frustum());
  struct Item {
    Bounds box;  // at offset 0
    bool moves;
    bool seen;
  };
  std::vector<Item> items;
  size_t group = 0;
  for (Renderer* r : e.module<VisibilitySystem>().renderers()) {
    Bounds b = r->bounds();
    b.center.z -= r->transform().parent()->position().z;
    items.push_back({b, (group++ / 10) % kMovingEvery == 0, false});
  }
  float offset = 0.0f;
  long changes = 0;
  long frames = 0;
  for (auto _ : state) {
    if (scrolling) {
      scrollCameras(cameras, scrollAt(frames));
      for (size_t i = 0; i < cameras.size(); ++i) frustums[i] = cameras[i]->frustum();
    }
    ++frames;
    if (moving) offset = offset > 40.0f ? -40.0f : offset + 0.5f;
    for (Item& item : items) {
      Bounds b = item.box;
      if (item.moves) b.center.z += offset;
      bool visible = false;
      for (const Frustum& f : frustums) {
        if (f.Intersects(b)) {
          visible = true;
          break;
        }
      }
      changes += visible != item.seen;
      item.seen = visible;
    }
  }
  benchmark::DoNotOptimize(changes);
  int seen = 0;
  for (const Item& item : items) seen += item.seen;
  state.counters["renderers"] = static_cast<double>(count);
  state.counters["visible"] = seen;
}

/// A field of renderers made and then unloaded by the next scene: what registering and forgetting
/// renderers costs, callbacks included.
void BM_FieldLoadAndUnload(benchmark::State& state) {
  HeadlessDriver driver;
  const int count = static_cast<int>(state.range(0));
  driver.registerScene("Field", [count](Engine& engine) { buildField(engine, count); });
  driver.registerScene("Empty", [](Engine& engine) { engine.CreateObject("Nothing"); });
  for (auto _ : state) {
    driver.loadScene("Field");
    driver.loadScene("Empty");
  }
  state.counters["renderers"] = static_cast<double>(count);
}

}  // namespace

// Still cameras, then cameras scrolling along the track as the game's do every frame.
BENCHMARK(BM_VisibilityStep)
    ->ArgsProduct({{200, 2000, 20000}, {0, 1}, {0, 1}})
    ->ArgNames({"renderers", "moving", "scrolling"});
BENCHMARK(BM_PlainFrustumBaseline)
    ->ArgsProduct({{200, 2000, 20000}, {0, 1}, {0, 1}})
    ->ArgNames({"renderers", "moving", "scrolling"});
BENCHMARK(BM_FieldLoadAndUnload)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->ArgName("renderers")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
