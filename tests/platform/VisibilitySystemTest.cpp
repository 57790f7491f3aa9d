#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Renderer.h"
#include "platform/camera/VisibilitySystem.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

std::vector<std::string>* g_visibilityEvents = nullptr;
int g_onCamera = 0;  // like the game's counter of enemies on camera

/// Counts its object's visibility changes and records them in order.
class Watcher : public Component {
 public:
  int visible = 0;
  int invisible = 0;
  void OnBecameVisible() override {
    ++visible;
    ++g_onCamera;
    if (g_visibilityEvents) g_visibilityEvents->push_back(name() + "+");
  }
  void OnBecameInvisible() override {
    ++invisible;
    --g_onCamera;
    if (g_visibilityEvents) g_visibilityEvents->push_back(name() + "-");
  }
};

/// Removes its object the first time it leaves every view, as off-screen clean-up does.
class RemoveWhenUnseen : public Component {
 public:
  // Destroys its object from inside the callback, so the pass that is calling it must cope with
  // the request; the object itself goes at the end of the frame.
  void OnBecameInvisible() override { Destroy(gameObject()); }
};

/// Spawns a copy of a template in front of the camera when it is first seen.
class SpawnWhenSeen : public Component {
 public:
  PrefabRef prefab;
  // z = 12 is straight ahead of the front camera, so the copy is in view as soon as it is tested.
  void OnBecameVisible() override { Instantiate(prefab, {0, 0, 12}, kIdentity); }
};

// Its message is looked up in the driver's log, which proves that the exception was caught there
// and not lost.
class ThrowWhenSeen : public Component {
 public:
  void OnBecameVisible() override { throw std::runtime_error("thrown on becoming visible"); }
};

// Seen by the front camera only, as kBehind is by the back one. kAside is about 84 degrees off the
// front camera's axis and behind the back camera, so neither sees it.
constexpr Vector3 kAhead{0, 0, 10};
constexpr Vector3 kBehind{0, 0, -10};
constexpr Vector3 kAside{100, 0, 10};

struct VisibilityFixture : ::testing::Test {
  std::vector<std::string> events;
  HeadlessDriver driver;
  Ref<Camera> front;  // at the origin looking along +z
  Ref<Camera> back;   // at the origin looking along −z, disabled at first

  void SetUp() override {
    g_visibilityEvents = &events;
    g_onCamera = 0;
  }
  void TearDown() override { g_visibilityEvents = nullptr; }

  Camera& addCameras(Engine& e) {
    front = e.CreateObject("Front").AddComponent<Camera>();
    back = e.CreateObject("Back").AddComponent<Camera>();
    // Half a turn about y points the camera along −z, so the two views do not share any of the
    // test positions.
    back->transform().setEulerAngles({0, 180, 0});
    // Tests that need the second view switch it on themselves. It is created after front, which
    // also fixes its place in the camera list.
    back->enabled = false;
    return *front;
  }
  static Watcher& addShape(Engine& e, const std::string& name, Vector3 at) {
    GameObject& o = e.CreateObject(name);
    o.transform().setPosition(at);
    o.AddComponent<Renderer>();
    return o.AddComponent<Watcher>();
  }
  void load(Engine::SceneBuilder builder) {
    // Reuses one scene name, so a test can call load() again with another builder, as the
    // row-driven test below does.
    driver.registerScene("S", std::move(builder));
    driver.loadScene("S");
  }
};

}  // namespace

TEST_F(VisibilityFixture, EntersOnceAndLeavesOnceWhenNoEnabledCameraSeesIt) {
  Ref<Watcher> w;
  load([&](Engine& e) {
    addCameras(e);
    back->enabled = true;
    w = addShape(e, "Shape", kAside);
  });
  EXPECT_EQ(w->visible, 0);
  w->transform().setPosition(kAhead);
  // Several steps, so that a callback wrongly repeated every frame would raise the count above 1.
  driver.step(3);
  EXPECT_EQ(w->visible, 1) << "once on entering, nothing while it stays";
  EXPECT_TRUE(w->GetComponent<Renderer>()->isVisible());

  // Moved in one go between two steps, so no pass finds it outside both views and no exit may be
  // reported.
  w->transform().setPosition(kBehind);  // out of the front camera, into the back one
  driver.step(3);
  EXPECT_EQ(w->invisible, 0) << "still seen by another enabled camera";

  w->transform().setPosition(kAside);
  driver.step(3);
  EXPECT_EQ(w->visible, 1);
  EXPECT_EQ(w->invisible, 1);
  EXPECT_FALSE(w->GetComponent<Renderer>()->isVisible());

  w->transform().setPosition(kAhead);
  driver.step();
  EXPECT_EQ(w->visible, 2) << "a second entry is a second change";
}

TEST_F(VisibilityFixture, AnObjectNeverSeenNeverHearsItBecameInvisible) {
  Ref<Watcher> removed, deactivated, wandering;
  load([&](Engine& e) {
    addCameras(e);
    removed = addShape(e, "Removed", kAside);
    deactivated = addShape(e, "Deactivated", kAside);
    wandering = addShape(e, "Wandering", kAside);
  });
  // From x = 100 to x = −100: it moves, but from one unseen place to another.
  wandering->transform().setPosition({-100, 0, 0});
  deactivated->gameObject().SetActive(false);
  Destroy(removed->gameObject());
  driver.step(3);
  EXPECT_EQ(deactivated->invisible, 0);
  EXPECT_EQ(wandering->invisible, 0);
  EXPECT_TRUE(events.empty()) << "nothing at all: the removed one was never seen either";
  // The Ref turns false once its object is gone, which shows that the removal did happen in
  // silence.
  EXPECT_FALSE(removed);
}

TEST_F(VisibilityFixture, SwitchingTheEnabledCameraChangesWhatIsSeen) {
  Ref<Watcher> ahead, behind;
  load([&](Engine& e) {
    addCameras(e);
    ahead = addShape(e, "Ahead", kAhead);
    behind = addShape(e, "Behind", kBehind);
  });
  // Already logged by the load, without a step of the test's own.
  EXPECT_EQ(events, (std::vector<std::string>{"Ahead+"}));

  front->enabled = false;
  back->enabled = true;
  driver.step();
  // Ahead was created first, so its exit comes before Behind's entry; callbacks are not grouped
  // into entries and exits.
  EXPECT_EQ(events, (std::vector<std::string>{"Ahead+", "Ahead-", "Behind+"})) << "in creation order";

  // Hiding a camera's object is as good as disabling the camera.
  back->gameObject().SetActive(false);
  front->enabled = true;
  driver.step();
  EXPECT_EQ(events, (std::vector<std::string>{"Ahead+", "Ahead-", "Behind+", "Ahead+", "Behind-"}));

  // The back camera's object is still inactive, so this leaves no working camera.
  front->enabled = false;
  driver.step();
  EXPECT_EQ(ahead->invisible, 2) << "with no camera at all nothing is seen";
  EXPECT_EQ(g_onCamera, 0);
}

TEST_F(VisibilityFixture, RemovalWhileSeenSaysInvisibleOnceBeforeTheObjectGoes) {
  Ref<Watcher> w;
  Ref<GameObject> child;
  load([&](Engine& e) {
    addCameras(e);
    w = addShape(e, "Parent", kAhead);
    // The child sits at its parent's position and is therefore in view too, which makes the count
    // 2.
    child = w->gameObject().CreateChild("Child");
    child->AddComponent<Renderer>();
    child->AddComponent<Watcher>();
  });
  ASSERT_EQ(g_onCamera, 2);
  Destroy(w->gameObject());  // takes the child with it
  EXPECT_EQ(w->invisible, 0) << "removal takes effect at the end of the frame";
  driver.step();
  // The exits come during the step that removes the objects, parent before child, while both can
  // still run their callbacks.
  EXPECT_EQ(events, (std::vector<std::string>{"Parent+", "Child+", "Parent-", "Child-"}));
  EXPECT_EQ(g_onCamera, 0) << "the counts balance";
  EXPECT_FALSE(child);
  driver.step(3);
  // Later steps must not report the removed objects again.
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(VisibilityFixture, DeactivationWhileSeenSaysInvisibleAtTheNextVisibilityStep) {
  Ref<Watcher> w;
  load([&](Engine& e) {
    addCameras(e);
    w = addShape(e, "Shape", kAhead);
  });
  ASSERT_EQ(w->visible, 1);
  // The call itself reports nothing; the next pass finds the object inactive and sends the exit,
  // and the two further steps must not repeat it.
  w->gameObject().SetActive(false);
  driver.step(3);
  EXPECT_EQ(w->invisible, 1) << "the one callback an inactive object gets";
  w->gameObject().SetActive(true);
  driver.step();
  // Coming back counts as a new entry even though the object never moved.
  EXPECT_EQ(w->visible, 2);
  Destroy(w->gameObject());
  driver.step();
  EXPECT_EQ(g_onCamera, 0);
}

TEST_F(VisibilityFixture, AWholeSceneUnloadSaysNothing) {
  load([&](Engine& e) {
    addCameras(e);
    addShape(e, "Shape", kAhead);
  });
  ASSERT_EQ(events.size(), 1u);
  driver.registerScene("Other", [](Engine& e) { e.CreateObject("Empty"); });
  driver.loadScene("Other");
  // No "Shape-" although the shape was in view: unloading a scene differs here from destroying a
  // single object.
  EXPECT_EQ(events, (std::vector<std::string>{"Shape+"}));
}

TEST_F(VisibilityFixture, SeveralRenderersMakeOneObjectLevelChange) {
  Ref<Watcher> w;
  Ref<Renderer> near, far;
  load([&](Engine& e) {
    addCameras(e);
    GameObject& o = e.CreateObject("Twin");
    o.transform().setPosition(kAside);
    near = o.AddComponent<Renderer>();
    far = o.AddComponent<Renderer>();
    // With the object at x = 100 this shape is at x = 200. Once the object moves to kAhead, the
    // shape is at x = 100 and still out of view, so only near is seen.
    far->setMeshOffset({100, 0, 0});  // one object drawing a shape well away from its transform
    w = o.AddComponent<Watcher>();
  });
  EXPECT_EQ(w->visible, 0);

  w->transform().setPosition(kAhead);
  driver.step();
  EXPECT_EQ(w->visible, 1);
  EXPECT_TRUE(near->isVisible());
  EXPECT_FALSE(far->isVisible());

  // Puts the second shape at z = 15, in view. The step before near is switched off lets it be seen
  // first, so the object is never without a visible shape.
  far->setMeshOffset({0, 0, 5});
  driver.step();
  near->enabled = false;  // a disabled renderer is not seen
  driver.step();
  EXPECT_EQ(w->visible, 1);
  EXPECT_EQ(w->invisible, 0) << "the other shape still shows";
  EXPECT_FALSE(near->isVisible());

  // The last visible renderer goes, and only now does the object as a whole leave the view.
  far->enabled = false;
  driver.step();
  EXPECT_EQ(w->invisible, 1);
}

TEST_F(VisibilityFixture, CallbacksMayRemoveSpawnAndThrowSafely) {
  PrefabRef spawned = MakePrefab("Spawned", [](GameObject& g) {
    g.AddComponent<Renderer>();
    g.AddComponent<Watcher>();
    // Added after the Watcher; the exit must be logged once even though this component destroys
    // the object in the same round of callbacks.
    g.AddComponent<RemoveWhenUnseen>();
  });
  Ref<GameObject> spawner;
  load([&](Engine& e) {
    addCameras(e);
    GameObject& o = e.CreateObject("Spawner");
    o.transform().setPosition(kAhead);
    // Added first on purpose: the spawner and the watcher behind it must still be called after the
    // exception.
    o.AddComponent<ThrowWhenSeen>();
    o.AddComponent<Renderer>();
    o.AddComponent<SpawnWhenSeen>().prefab = spawned;
    o.AddComponent<Watcher>();
    spawner = o;
  });
  EXPECT_TRUE(driver.log().contains("thrown on becoming visible"));
  EXPECT_EQ(events, (std::vector<std::string>{"Spawner+"}))
      << "the components after the thrower still hear it";
  // The copy was made during the load's own visibility pass. It exists already, but that pass did
  // not test it, so only "Spawner+" is logged so far.
  Ref<GameObject> copy = GameObject::Find("Spawned(Clone)");
  ASSERT_TRUE(copy);
  driver.step();
  EXPECT_EQ(events.back(), "Spawned(Clone)+") << "the copy is tested from the next step on";

  copy->transform().setPosition(kAside);
  // One step covers both the exit callback and the removal it asks for, which takes effect at the
  // end of that frame.
  driver.step();
  EXPECT_FALSE(copy) << "removed itself on leaving the view, told once";
  EXPECT_EQ(events.back(), "Spawned(Clone)-");
  // Only the spawner is left in view. A second exit from the copy would have brought this to 0.
  EXPECT_EQ(g_onCamera, 1);
}

TEST_F(VisibilityFixture, FrontEndListsWhatToDrawInCreationOrder) {
  Ref<Renderer> a, hidden, disabled, c;
  load([&](Engine& e) {
    addCameras(e);
    a = e.CreateObject("A").AddComponent<Renderer>();
    hidden = e.CreateObject("Hidden").AddComponent<Renderer>();
    hidden->gameObject().SetActive(false);
    disabled = e.CreateObject("Disabled").AddComponent<Renderer>();
    disabled->enabled = false;
    c = e.CreateObject("C").AddComponent<Renderer>();
  });
  VisibilitySystem& system = driver.engine().module<VisibilitySystem>();
  // The inactive object and the disabled renderer are left out, as the disabled back camera is
  // from the camera list.
  EXPECT_EQ(system.renderers(), (std::vector<Renderer*>{a.get(), c.get()}));
  EXPECT_EQ(system.cameras(), (std::vector<Camera*>{front.get()}));

  // A renderer added later to an older object takes that object's place in the order.
  Renderer& extra = hidden->gameObject().AddComponent<Renderer>();
  hidden->gameObject().SetActive(true);
  // Read without a step in between: the list reflects the activation at once. Both renderers of
  // Hidden stand between A and C.
  EXPECT_EQ(system.renderers(), (std::vector<Renderer*>{a.get(), hidden.get(), &extra, c.get()}));

  Destroy(a->gameObject());
  back->enabled = true;
  driver.step();
  // A is gone only after the step, because destruction waits for the end of the frame.
  EXPECT_EQ(system.renderers(), (std::vector<Renderer*>{hidden.get(), &extra, c.get()}));
  EXPECT_EQ(system.cameras(), (std::vector<Camera*>{front.get(), back.get()}));
}

TEST_F(VisibilityFixture, KeptAnswersFollowEveryKindOfChange) {
  // Nothing moves between most of these steps, so each answer is a kept one unless the change is seen.
  Ref<Watcher> w;
  Ref<GameObject> holder;
  load([&](Engine& e) {
    addCameras(e);
    holder = e.CreateObject("Holder");
    GameObject& shape = holder->CreateChild("Shape");
    // Placed relative to the holder, so that moving or hiding the holder changes the shape's view
    // without touching the shape's own transform.
    shape.transform().setLocalPosition(kAhead);
    shape.AddComponent<Renderer>();
    w = shape.AddComponent<Watcher>();
  });
  driver.step(2);
  ASSERT_EQ(w->visible, 1);
  Renderer& r = *w->GetComponent<Renderer>();
  // The entries run in this order and build on each other: each one that takes the shape out of
  // view is followed by one that restores it.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"the parent moves it out",
       [&] {
         holder->transform().setPosition({100, 0, 0});
       }},
      {"the parent brings it back",
       [&] {
         holder->transform().setPosition({0, 0, 0});
       }},
      {"the camera turns away",
       [&] {
         // A quarter turn about y points the camera along the x axis, leaving the shape at its
         // side.
         front->transform().setEulerAngles({0, 90, 0});
       }},
      {"the camera turns back",
       [&] {
         front->transform().setEulerAngles({0, 0, 0});
       }},
      {"the renderer is switched off", [&] { r.enabled = false; }},
      {"and on again, nothing else changed", [&] { r.enabled = true; }},
      {"its shape is moved aside",
       [&] {
         r.setMeshOffset({200, 0, 0});
       }},
      {"and back",
       [&] {
         r.setMeshOffset({0, 0, 0});
       }},
      {"its parent is switched off", [&] { holder->SetActive(false); }},
      {"and on again", [&] { holder->SetActive(true); }},
      {"the screen turns", [&] { driver.engine().settings().screenWidth = 4000; }},
  };
  for (const auto& [what, change] : changes) {
    change();
    driver.step(2);
    // Works out the answer afresh from the current frustum and bounds, to compare with the one the
    // system kept. Enabled and active state are tested separately because the geometry does not
    // include them.
    const bool inside = r.enabled && holder->activeInHierarchy() && front->frustum().Intersects(r.bounds());
    EXPECT_EQ(r.isVisible(), inside) << what;
    EXPECT_EQ(g_onCamera, inside ? 1 : 0) << what;
  }
  // One entry from the load and one for each of the five restoring changes, against five exits.
  EXPECT_EQ(w->visible, 6);
  EXPECT_EQ(w->invisible, 5);
}

TEST_F(VisibilityFixture, EveryChangeOfTheShapeIsSeenByTheNextStep) {
  // Each row puts one renderer somewhere, then changes one field of its shape so that the box crosses
  // the front camera's edge while the object itself stays put.
  struct Row {
    const char* what;
    Vector3 at;
    // Runs while the scene is built, so its result is already part of the first pass; change runs
    // later, between steps.
    std::function<void(Renderer&)> before;
    std::function<void(Renderer&)> change;
    // Every change must flip this value, so the expected result afterwards is simply its opposite.
    bool seenBefore;
  };
  const std::vector<Row> rows = {
      {"the shape moved aside", kAhead, [](Renderer&) {},
       [](Renderer& r) {
         r.setMeshOffset({200, 0, 0});
       },
       true},
      {"the shape stretched into view", kAside, [](Renderer&) {},
       [](Renderer& r) {
         r.setMeshScale({400, 1, 1});
       },
       false},
      {"a long shape turned across the view",
       {0, 0, -10},
       [](Renderer& r) {
         r.setMeshScale({1, 1, 40});
       },
       [](Renderer& r) { r.setMeshRotation(Euler(0, 90, 0)); },
       true},
      {"a box just over the top flattened to a plane",
       {0, 6.1f, 10},
       [](Renderer&) {},
       [](Renderer& r) { r.setShape(PrimitiveShape::Plane); },
       true},
      {"a burst in place of a tall shape",
       {0, 0, -10},
       [](Renderer& r) {
         r.setMeshScale({1, 1, 40});
       },
       [](Renderer& r) { r.setEffect(EffectKind::Boom); },
       true},
      {"a burst's reach grown into view", kAside, [](Renderer& r) { r.setEffect(EffectKind::Boom); },
       [](Renderer& r) { r.setEffectRadius(200); }, false},
  };
  for (const Row& row : rows) {
    Ref<Renderer> r;
    load([&](Engine& e) {
      addCameras(e);
      GameObject& o = e.CreateObject("Shape");
      o.transform().setPosition(row.at);
      r = o.AddComponent<Renderer>();
      row.before(*r);
    });
    driver.step(2);
    // Confirms the starting state; without it a renderer that was wrong from the start could pass
    // the check after the change.
    ASSERT_EQ(r->isVisible(), row.seenBefore) << row.what;
    row.change(*r);
    driver.step();
    EXPECT_EQ(r->isVisible(), !row.seenBefore) << row.what;
    // The bounds must agree with the reported answer, so neither can be stale on its own.
    EXPECT_EQ(front->frustum().Intersects(r->bounds()), !row.seenBefore) << row.what;
  }
}

TEST_F(VisibilityFixture, ObjectsComingAndGoingKeepCreationOrder) {
  // Renderers given to older objects, objects removed and new ones made, all between two steps: the
  // callbacks and the draw list still follow the objects' creation order.
  std::vector<Ref<GameObject>> objects;
  load([&](Engine& e) {
    addCameras(e);
    // Created in this order, which gives the indices 0 to 3 used below. Only B and D have
    // renderers at first.
    for (const char* name : {"A", "B", "C", "D"}) objects.push_back(e.CreateObject(name));
    for (const char* name : {"B", "D"}) {
      GameObject& o = *GameObject::Find(name);
      o.transform().setPosition(kAside);
      o.AddComponent<Renderer>();
      o.AddComponent<Watcher>();
    }
  });
  Engine& e = driver.engine();
  VisibilitySystem& system = e.module<VisibilitySystem>();
  ASSERT_TRUE(events.empty());

  Destroy(*objects[1]);   // B goes at the end of this frame
  // The renderers are thus added in the order D, C, A, the reverse of creation, so a list that
  // merely appended would come out wrong.
  for (int i : {2, 0}) {  // C, then A: both older than D
    objects[static_cast<size_t>(i)]->transform().setPosition(kAside);
    objects[static_cast<size_t>(i)]->AddComponent<Renderer>();
    objects[static_cast<size_t>(i)]->AddComponent<Watcher>();
  }
  Renderer& second = objects[0]->AddComponent<Renderer>();  // A's second
  GameObject& newest = e.CreateObject("E");
  newest.transform().setPosition(kAside);
  Renderer& last = newest.AddComponent<Renderer>();
  newest.AddComponent<Watcher>();
  EXPECT_FALSE(system.isSeen(*objects[0])) << "not yet tested";
  // Everything is still aside, so this pass takes in the additions and the removal of B without
  // any callback.
  driver.step();

  for (const char* name : {"A", "C", "D", "E"}) GameObject::Find(name)->transform().setPosition(kAhead);
  driver.step();
  // Creation order, with one entry for A although it has two renderers.
  EXPECT_EQ(events, (std::vector<std::string>{"A+", "C+", "D+", "E+"}));
  const std::vector<Renderer*> drawn = system.renderers();
  // Two renderers for A and one each for C, D and E.
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0], objects[0]->GetComponent<Renderer>().get());
  EXPECT_EQ(drawn[1], &second);
  EXPECT_EQ(drawn[2], objects[2]->GetComponent<Renderer>().get());
  EXPECT_EQ(drawn[3], objects[3]->GetComponent<Renderer>().get());
  EXPECT_EQ(drawn[4], &last);
  for (Renderer* r : drawn) EXPECT_TRUE(r->isVisible()) << r->name();

  // Removed in one frame, each says so as it goes; what stays keeps its answer.
  Destroy(*objects[3]);
  Destroy(*objects[0]);
  driver.step();
  // D was destroyed before A and also reports first: exits caused by removal follow the order of
  // the Destroy calls here, not creation order.
  EXPECT_EQ(events, (std::vector<std::string>{"A+", "C+", "D+", "E+", "D-", "A-"}));
  EXPECT_EQ(system.renderers(), (std::vector<Renderer*>{objects[2]->GetComponent<Renderer>().get(), &last}));
  EXPECT_TRUE(system.isSeen(newest));
  // C and E remain in view, and their entries are not repeated.
  EXPECT_EQ(g_onCamera, 2);
}

TEST_F(VisibilityFixture, AScrollingCameraKeepsOnlyAnswersAFreshTestWouldGive) {
  // A field of shapes at many distances from the views' edges; the camera scrolls in small and large
  // steps, turns a little, and a second camera comes and goes, so kept answers are put to every test.
  std::vector<Ref<Renderer>> shapes;
  load([&](Engine& e) {
    addCameras(e);
    for (int i = 0; i < 120; ++i) {
      GameObject& o = e.CreateObject("Shape");
      o.transform().setPosition({static_cast<float>(i % 12) * 3.0f - 18.0f, static_cast<float>(i % 5) - 2.0f,
                                 static_cast<float>(i) * 1.5f});
      o.transform().setLocalScale(Vector3(0.25f + static_cast<float>(i % 4) * 0.5f));
      shapes.push_back(o.AddComponent<Renderer>());
    }
  });
  const struct {
    const char* what;
    int frames;
    Vector3 step;
    float turn;  // degrees a frame about the vertical
    bool second;
  } legs[] = {
      {"turning on the spot", 60, {0, 0, 0}, 0.1f, false},
      {"turning back", 60, {0, 0, 0}, -0.1f, false},
      {"creeping forwards", 120, {0, 0, 0.02f}, 0.0f, false},
      {"scrolling at the game's pace", 200, {0, 0, 0.5f}, 0.0f, false},
      {"drifting sideways", 60, {0.3f, 0, 0.1f}, 0.0f, false},
      {"turning while scrolling", 60, {0, 0, 0.2f}, 0.05f, false},
      {"with the back camera on", 40, {0, 0, -0.3f}, 0.0f, true},
      {"back camera off again", 40, {0, 0, -0.7f}, 0.0f, false},
      {"standing still", 10, {0, 0, 0}, 0.0f, false},
  };
  float yaw = 0.0f;
  int checked = 0;
  for (const auto& leg : legs) {
    back->enabled = leg.second;
    for (int f = 0; f < leg.frames; ++f) {
      front->transform().setPosition(front->transform().position() + leg.step);
      yaw += leg.turn;
      front->transform().setEulerAngles({0, yaw, 0});
      driver.step();
      for (const Ref<Renderer>& r : shapes) {
        const bool fresh = front->frustum().Intersects(r->bounds()) ||
                           (back->enabled && back->frustum().Intersects(r->bounds()));
        ASSERT_EQ(r->isVisible(), fresh) << leg.what << ", frame " << f;
        checked += fresh;
      }
    }
  }
  EXPECT_GT(checked, 1000) << "the field is mostly in view somewhere along the way";
}

namespace {
/// Moves the objects it is given while the visibility step calls out, so those moves land between steps
/// the way a game's reactions do.
class MoveWhenSeen : public Component {
 public:
  std::vector<Ref<GameObject>>* targets = nullptr;
  int moves = 0;
  void OnBecameVisible() override {
    ++moves;
    for (Ref<GameObject>& t : *targets) {
      if (t) t->transform().setLocalPosition(t->transform().localPosition() + Vector3(0, 0, 3));
    }
  }
};
}  // namespace

TEST_F(VisibilityFixture, EveryWayAnObjectChangesIsSeenByTheNextStep) {
  // Objects three deep under movers, changed between steps in every way the engine allows (each level
  // moved, turned and scaled, switched off and on, re-parented, renderers switched and reshaped, and
  // placements read in between, which a watcher must not take for its own read), while the camera
  // scrolls and now and then turns or is joined by another: after each step every answer is a fresh
  // test's and the callbacks add up.
  std::vector<Ref<GameObject>> roots, middles, leaves;
  std::vector<Ref<Renderer>> renderers;
  std::vector<Ref<Watcher>> watchers;
  Ref<MoveWhenSeen> mover;
  load([&](Engine& e) {
    addCameras(e);
    for (int i = 0; i < 6; ++i) {
      GameObject& root = e.CreateObject("Root");
      root.transform().setPosition({static_cast<float>(i) * 4.0f - 10.0f, 0, 8});
      roots.push_back(root);
      for (int j = 0; j < 2; ++j) {
        GameObject& middle = root.CreateChild("Middle");
        middle.transform().setLocalPosition({0, static_cast<float>(j) * 2.0f - 1.0f, 0});
        middles.push_back(middle);
        for (int k = 0; k < 2; ++k) {
          GameObject& leaf = middle.CreateChild("Leaf");
          leaf.transform().setLocalPosition({static_cast<float>(k), 0, static_cast<float>(k) * 3.0f});
          renderers.push_back(leaf.AddComponent<Renderer>());
          watchers.push_back(leaf.AddComponent<Watcher>());
          leaves.push_back(leaf);
        }
      }
    }
    // The movers: seeing the first root moves every middle on by a step.
    roots[0]->AddComponent<Renderer>();
    mover = roots[0]->AddComponent<MoveWhenSeen>();
    mover->targets = &middles;
  });
  std::mt19937 random(27);
  const auto pick = [&random](auto& list) -> auto& {
    return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(random)];
  };
  const auto chance = [&random](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  const auto offset = [&random] { return std::uniform_real_distribution<float>(-6.0f, 6.0f)(random); };
  int checked = 0;
  for (int frame = 0; frame < 400; ++frame) {
    front->transform().setPosition({0, 0, static_cast<float>(frame % 100) * 0.15f - 5.0f});
    // Now and then the camera turns a little, or the other camera comes or goes.
    if (frame % 9 == 4) front->transform().setEulerAngles({0, offset(), 0});
    if (frame % 60 == 30) back->enabled = !back->enabled;
    for (int change = 0; change < 3; ++change) {
      switch (std::uniform_int_distribution<int>(0, 11)(random)) {
        case 0:
          pick(roots)->transform().setPosition({offset(), offset(), 8.0f + offset()});
          break;
        case 1:
          pick(middles)->transform().setLocalPosition({offset(), offset(), offset()});
          break;
        case 2:
          pick(leaves)->transform().setLocalEulerAngles({0, offset() * 15.0f, 0});
          break;
        case 3:
          pick(middles)->transform().setLocalScale(Vector3(chance(50) ? 4.0f : 1.0f));
          break;
        case 4: {
          GameObject& o = chance(50) ? *pick(middles) : *pick(leaves);
          o.SetActive(!o.activeSelf());
          break;
        }
        case 5: {
          // A leaf moves to another middle and may land under a switched-off one.
          GameObject& leaf = *pick(leaves);
          leaf.transform().SetParent(&pick(middles)->transform(), chance(50));
          break;
        }
        case 6: {
          Renderer& r = *pick(renderers);
          r.enabled = !r.enabled;
          break;
        }
        case 7:
          pick(renderers)->setMeshOffset({offset() * 2.0f, 0, 0});
          break;
        case 8:
          pick(renderers)->setShape(
              static_cast<PrimitiveShape>(std::uniform_int_distribution<int>(0, 4)(random)));
          break;
        case 10:
        case 11: {
          // A nudge, far less than most boxes' distance from the edges: a box that moves a little at a
          // time keeps its answer until its moves add up to that distance.
          Transform& t = pick(roots)->transform();
          t.setPosition(t.position() + Vector3(offset() * 0.02f, offset() * 0.02f, offset() * 0.02f));
          break;
        }
        default: {
          // Read, then move again: the second move must still be heard of.
          GameObject& leaf = *pick(leaves);
          (void)leaf.transform().position();
          (void)pick(renderers)->bounds();
          leaf.transform().setLocalPosition(leaf.transform().localPosition() + Vector3(offset(), 0, 0));
          break;
        }
      }
    }
    const int moves = mover->moves;
    driver.step();
    // Moved as the step called out, the middles' boxes are the next step's to test.
    if (mover->moves != moves) continue;
    for (size_t i = 0; i < renderers.size(); ++i) {
      const Renderer& r = *renderers[i];
      const bool fresh = r.enabled && r.gameObject().activeInHierarchy() &&
                         (front->frustum().Intersects(r.bounds()) ||
                          (back->enabled && back->frustum().Intersects(r.bounds())));
      ASSERT_EQ(r.isVisible(), fresh) << "frame " << frame << ", renderer " << i;
      ASSERT_EQ(watchers[i]->visible - watchers[i]->invisible, fresh ? 1 : 0) << "frame " << frame;
      checked += fresh;
    }
  }
  EXPECT_GT(checked, 400) << "many answers were yes";
  EXPECT_GT(watchers.size() * 400 - static_cast<size_t>(checked), 400u) << "and many no";
}
