#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"

using namespace platform;

namespace {

// Null outside a fixture test, in which case record() drops the event. The hooks take no
// arguments, so this is how they reach the current test's list.
std::vector<std::string>* g_events = nullptr;

void record(const std::string& e) {
  if (g_events) g_events->push_back(e);
}

class Recorder : public Component {
 public:
  // Set after AddComponent returns, so the expected "A.Awake" also shows that Awake had not yet
  // run inside AddComponent while the scene was being built.
  std::string label;
  void Awake() override { record(label + ".Awake"); }
  void Start() override { record(label + ".Start"); }
  void Update() override { record(label + ".Update"); }
  void LateUpdate() override { record(label + ".LateUpdate"); }
};

class Thrower : public Component {
 public:
  void Update() override {
    record("Thrower.before");
    throw std::runtime_error("boom in Update");
  }
};

class Spawner : public Component {
 public:
  PrefabRef prefab;
  bool done = false;
  void Update() override {
    if (done) return;
    // Set before the spawn, so a throw from Instantiate would not lead to another attempt each
    // frame.
    done = true;
    Instantiate(prefab, Vector3(1, 2, 3), kIdentity);
    // Recorded after Instantiate returns, which marks what ran inside that call.
    record("Spawner.spawned");
  }
};

class Killer : public Component {
 public:
  Ref<GameObject> target;
  void Update() override {
    if (target) {
      Destroy(*target);
      record("Killer.destroyed");
    }
  }
};

// Each overrides one hook, in different ways the engine's per-hook lists must all see.
class OnlyFixed : public Component {
 public:
  void FixedUpdate() override { record("F.FixedUpdate"); }
};
class OnlyLate : public Component {
 public:
  void LateUpdate() override { record("L.LateUpdate"); }
};
class HiddenUpdate : public Component {
 private:
  void Update() override { record("H.Update"); }  // out of reach of the engine's override test
};
class GuiBase : public Component {
 public:
  void OnGUI() override { record("G.OnGUI"); }
};
class GuiChild : public GuiBase {};  // overrides nothing itself; its base does
class Quiet : public Component {
 public:
  void Start() override { record("Q.Start"); }
};

static_assert(detail::frameHooksOf<Quiet>() == 0);
static_assert(detail::frameHooksOf<OnlyFixed>() == detail::kFixedUpdateHook);
static_assert(detail::frameHooksOf<GuiChild>() == detail::kOnGuiHook);
static_assert(detail::frameHooksOf<HiddenUpdate>() == detail::kUpdateHook);

/// Turns its own hooks on and off and spawns a recorder, from inside the Update pass.
class Toggler : public Component {
 public:
  Ref<GameObject> other;
  PrefabRef prefab;
  int frame = 0;
  void Update() override {
    ++frame;
    record("Toggle.Update" + std::to_string(frame));
    if (frame == 1) other->SetActive(false);
    if (frame == 2) {
      other->SetActive(true);
      Instantiate(prefab, Vector3(0, 0, 0));
    }
  }
};

struct LifecycleFixture : ::testing::Test {
  // Declared before the driver, so the list is destroyed after it.
  std::vector<std::string> events;
  HeadlessDriver driver;
  void SetUp() override { g_events = &events; }
  void TearDown() override { g_events = nullptr; }
  // Returns the list's size for an event that never happened. A missing left-hand event therefore
  // fails an EXPECT_LT, and equality with events.size() asserts absence.
  size_t indexOf(const std::string& e) const {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i] == e) return i;
    return events.size();
  }
};

}  // namespace

TEST_F(LifecycleFixture, AwakeOfAllBeforeAnyStartAndStartBeforeUpdate) {
  driver.registerScene("S", [](Engine& e) {
    auto& a = e.CreateObject("A");
    a.AddComponent<Recorder>().label = "A";
    auto& b = e.CreateObject("B");
    b.AddComponent<Recorder>().label = "B";
  });
  driver.loadScene("S");
  // Guards the indexing below. It is a lower bound because LateUpdate events follow the six
  // checked here.
  ASSERT_GE(events.size(), 6u);
  EXPECT_EQ(events[0], "A.Awake");
  EXPECT_EQ(events[1], "B.Awake");
  EXPECT_EQ(events[2], "A.Start");
  EXPECT_EQ(events[3], "B.Start");
  EXPECT_EQ(events[4], "A.Update");
  EXPECT_EQ(events[5], "B.Update");
}

TEST_F(LifecycleFixture, SpawnedCopyAwakesAtOnceAndStartsNextFrame) {
  auto prefab = MakePrefab("Thing", [](GameObject& root) { root.AddComponent<Recorder>().label = "T"; });
  driver.registerScene(
      "S", [prefab](Engine& e) { e.CreateObject("Spawner").AddComponent<Spawner>().prefab = prefab; });
  driver.loadScene("S");
  // Awake ran inside Instantiate, before the spawner went on.
  EXPECT_LT(indexOf("T.Awake"), indexOf("Spawner.spawned"));
  // Equal to the size means T.Start has not been recorded: the copy missed the Start pass of the
  // frame it was spawned in.
  EXPECT_EQ(indexOf("T.Start"), events.size());
  auto copy = GameObject::Find("Thing(Clone)");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
  driver.step();
  EXPECT_LT(indexOf("T.Start"), indexOf("T.Update"));
}

TEST_F(LifecycleFixture, RemovalTakesEffectAtEndOfFrameAndHandlesGoEmpty) {
  Ref<GameObject> victim;
  Ref<Recorder> victimComponent;
  Ref<GameObject> child;
  driver.registerScene("S", [&](Engine& e) {
    auto& k = e.CreateObject("Killer");
    auto& v = e.CreateObject("Victim");
    v.AddComponent<Recorder>().label = "V";
    child = v.CreateChild("Child");
    k.AddComponent<Killer>().target = v;
    victim = v;
    victimComponent = v.GetComponent<Recorder>();
  });
  // The first frame runs to its end inside this call, so the handles checked below are already
  // past the removal.
  driver.loadScene("S");
  // The victim was created after the killer, so its Update still ran in the frame of the removal.
  EXPECT_LT(indexOf("Killer.destroyed"), indexOf("V.Update"));
  EXPECT_LT(indexOf("V.Update"), indexOf("V.LateUpdate"));
  EXPECT_FALSE(victim);
  EXPECT_FALSE(victimComponent);
  EXPECT_FALSE(child) << "children go with their parent";
  // Using an empty handle throws instead of reaching a dead object.
  EXPECT_THROW((void)victim->name, MissingReferenceError);
  EXPECT_FALSE(GameObject::Find("Victim"));
}

TEST_F(LifecycleFixture, InactiveObjectsGetNoHooksUntilActivated) {
  Ref<GameObject> sleeper;
  driver.registerScene("S", [&](Engine& e) {
    auto& s = e.CreateObject("Sleeper");
    s.AddComponent<Recorder>().label = "Z";
    // Switched off while the scene is still being built, before Awake would have run.
    s.SetActive(false);
    sleeper = s;
  });
  driver.loadScene("S");
  driver.step(2);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(GameObject::Find("Sleeper")) << "Find sees active objects only";
  sleeper->SetActive(true);
  // Awake runs inside SetActive, without waiting for a frame.
  EXPECT_EQ(events, std::vector<std::string>{"Z.Awake"});
  driver.step();
  // The Awake above plus Start, Update and LateUpdate from one step make 4.
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1], "Z.Start");
}

TEST_F(LifecycleFixture, ThrowingHookIsLoggedAndTheFrameGoesOn) {
  driver.registerScene("S", [](Engine& e) {
    // Created first so that its Update comes before R's; R's events then prove the frame carried
    // on past the throw.
    e.CreateObject("T").AddComponent<Thrower>();
    e.CreateObject("R").AddComponent<Recorder>().label = "R";
  });
  driver.loadScene("S");
  EXPECT_LT(indexOf("Thrower.before"), indexOf("R.Update"));
  EXPECT_LT(indexOf("R.Update"), indexOf("R.LateUpdate"));
  EXPECT_EQ(driver.log().count("boom in Update"), 1);
}

TEST_F(LifecycleFixture, EachHookRunsOnlyWhereOverriddenInCreationOrder) {
  driver.registerScene("S", [](Engine& e) {
    e.CreateObject("G").AddComponent<GuiChild>();
    auto& mixed = e.CreateObject("M");
    mixed.AddComponent<OnlyLate>();
    mixed.AddComponent<HiddenUpdate>();
    mixed.AddComponent<Quiet>();
    e.CreateObject("F").AddComponent<OnlyFixed>();
    e.CreateObject("R").AddComponent<Recorder>().label = "R";
  });
  driver.setFrameTime(0.02f);
  driver.loadScene("S");
  const std::vector<std::string> frame = {"F.FixedUpdate", "H.Update",     "R.Update",
                                          "L.LateUpdate",  "R.LateUpdate", "G.OnGUI"};
  std::vector<std::string> first = {"R.Awake", "Q.Start", "R.Start"};
  first.insert(first.end(), frame.begin(), frame.end());
  EXPECT_EQ(events, first);
  events.clear();
  driver.step();
  EXPECT_EQ(events, frame);
}

TEST_F(LifecycleFixture, HookListsFollowActivationSpawnsAndRemovals) {
  auto prefab = MakePrefab("Late", [](GameObject& root) { root.AddComponent<Recorder>().label = "N"; });
  Ref<GameObject> other;
  driver.registerScene("S", [&](Engine& e) {
    auto& t = e.CreateObject("T");
    auto& o = e.CreateObject("O");
    o.AddComponent<Recorder>().label = "O";
    t.AddComponent<Toggler>().other = o;
    t.GetComponent<Toggler>()->prefab = prefab;
    other = o;
  });
  driver.loadScene("S");  // frame 1: O is switched off during Update, after its own Update ran
  EXPECT_EQ(indexOf("O.LateUpdate"), events.size()) << "a deactivated object skips the rest of the frame";
  events.clear();
  driver.step();  // frame 2: O back on (its Update still runs: it comes later) and a copy spawned
  EXPECT_EQ(events, (std::vector<std::string>{"Toggle.Update2", "N.Awake", "O.Update", "O.LateUpdate"}));
  events.clear();
  Destroy(*other);
  driver.step();  // frame 3: the copy starts; O still works until the frame ends
  EXPECT_EQ(events, (std::vector<std::string>{"N.Start", "Toggle.Update3", "O.Update", "N.Update",
                                              "O.LateUpdate", "N.LateUpdate"}));
  events.clear();
  driver.step();
  EXPECT_EQ(events, (std::vector<std::string>{"Toggle.Update4", "N.Update", "N.LateUpdate"}));
}

// The inner block destroys the first engine before the second exists. With the slot index reused,
// the index alone cannot tell the old object from the new one, so a handle has to carry more than
// that.
TEST(Handles, AHandleFromAnEarlierEngineNeverMatchesALaterObject) {
  Ref<GameObject> old;
  {
    HeadlessDriver first;
    old = first.engine().CreateObject("Old");
  }
  HeadlessDriver second;
  second.engine().CreateObject("New");  // takes the same slot index
  EXPECT_FALSE(old);
}
