/*
 * Runs scene loading, object lookup and template copying through a HeadlessDriver, with no display
 * needed. A test registers scene builders by name, and loadScene runs the chosen builder and one
 * frame, so component updates have already happened when it returns. step then advances further
 * frames, which is when pending scene changes and removals take effect. Lookups return Ref handles
 * that test false when nothing was found, so most checks read the handle's truth or compare the
 * object's address.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"

using namespace platform;

namespace {

class Marker : public Component {
 public:
  int value = 0;
};

class OtherMarker : public Component {};

class LoadOnUpdate : public Component {
 public:
  std::string target;
  bool ranAfterRequest = false;
  bool requested = false;
  void Update() override {
    // The old scene stays alive after the request, so this guard keeps the component to a single
    // load request however often it is updated.
    if (requested) return;
    requested = true;
    SceneManager::LoadScene(target);
  }
  void LateUpdate() override { ranAfterRequest = requested; }
};

}  // namespace

TEST(Scenes, LoadTakesEffectNextFrameAndReportsPreviousAndNext) {
  HeadlessDriver driver;
  std::vector<std::string> changes;
  // The builder runs at load time, so the target is set before the loader's first Update reads it.
  driver.registerScene("A",
                       [](Engine& e) { e.CreateObject("Loader").AddComponent<LoadOnUpdate>().target = "B"; });
  driver.registerScene("B", [](Engine& e) { e.CreateObject("InB"); });
  // Subscribed before the first load so that this change is recorded too. No scene precedes it, so
  // its previous name is empty and the entry reads ">A".
  driver.engine().AddActiveSceneChanged(
      [&](const Scene& prev, const Scene& next) { changes.push_back(prev.name + ">" + next.name); });
  // The frame run here already calls the loader's Update, so B is pending on return while A is
  // still the active scene.
  driver.loadScene("A");
  EXPECT_EQ(driver.engine().activeScene().name, "A");
  EXPECT_TRUE(GameObject::Find("Loader")) << "the old scene lives until the next frame starts";
  driver.step();
  EXPECT_EQ(driver.engine().activeScene().name, "B");
  EXPECT_FALSE(GameObject::Find("Loader"));
  EXPECT_TRUE(GameObject::Find("InB"));
  EXPECT_EQ(changes, (std::vector<std::string>{">A", "A>B"}));
}

TEST(Scenes, KeptObjectsSurviveLoadsWithTheirChildren) {
  HeadlessDriver driver;
  // Declared outside the builder so the handle outlives it and can show, after the second load,
  // whether the child still exists.
  Ref<GameObject> keptChild;
  driver.registerScene("A", [&](Engine& e) {
    auto& music = e.CreateObject("Music");
    keptChild = music.CreateChild("Speaker");
    e.DontDestroyOnLoad(*keptChild);  // keeps the whole root
    e.CreateObject("Temp");
  });
  driver.registerScene("B", [](Engine&) {});
  driver.loadScene("A");
  driver.loadScene("B");
  EXPECT_TRUE(GameObject::Find("Music"));
  EXPECT_TRUE(keptChild);
  EXPECT_FALSE(GameObject::Find("Temp"));
}

TEST(Scenes, UnknownSceneIsLoggedAndIgnored) {
  HeadlessDriver driver;
  driver.registerScene("A", [](Engine& e) { e.CreateObject("X"); });
  driver.loadScene("A");
  driver.loadScene("Nope");
  EXPECT_EQ(driver.engine().activeScene().name, "A");
  // Exactly one line also means that loading A, a known scene, logged nothing.
  EXPECT_EQ(driver.log().lines().size(), 1u);
}

TEST(Scenes, QuitStopsTheDriver) {
  HeadlessDriver driver;
  driver.registerScene("A", [](Engine&) {});
  driver.loadScene("A");
  Application::Quit();
  // Taken after Quit, so even one of the ten frames requested next would make the counts differ.
  const int before = driver.engine().time().frameCount;
  driver.step(10);
  EXPECT_EQ(driver.engine().time().frameCount, before);
}

TEST(Lookups, FindChildAndComponentQueries) {
  HeadlessDriver driver;
  driver.registerScene("A", [](Engine& e) {
    auto& root = e.CreateObject("Root");
    // Hidden is made before Shown, so a search that includes inactive objects meets value 1 first,
    // while one that skips them has to go down to Deep for value 2. Changing this order would
    // change the expected results below.
    auto& hidden = root.CreateChild("Hidden");
    hidden.AddComponent<Marker>().value = 1;
    hidden.SetActive(false);
    auto& shown = root.CreateChild("Shown");
    shown.CreateChild("Deep").AddComponent<Marker>().value = 2;
  });
  driver.loadScene("A");
  auto root = GameObject::Find("Root");
  ASSERT_TRUE(root);
  EXPECT_FALSE(GameObject::Find("Hidden")) << "inactive objects are not found by name";
  EXPECT_TRUE(root->transform().Find("Hidden")) << "a direct child is found active or not";
  EXPECT_FALSE(root->transform().Find("Deep")) << "only direct children";
  auto inChildren = root->GetComponentInChildren<Marker>();
  ASSERT_TRUE(inChildren);
  EXPECT_EQ(inChildren->value, 2) << "inactive children are skipped";
  // Passing true includes inactive objects, and the search stops at Hidden's marker before
  // reaching Deep.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->value, 1);
  EXPECT_EQ(FindObjectOfType<Marker>()->value, 2);
  EXPECT_FALSE(root->GetComponent<OtherMarker>());
  // A missing component gives an empty handle, and the error comes from using it, not from asking
  // for it. The cast only discards the value read.
  EXPECT_THROW((void)root->GetComponent<OtherMarker>()->enabled, MissingReferenceError);
}

TEST(Lookups, FindSeesNewNamesActivationAndRemovalAtOnce) {
  HeadlessDriver driver;
  Engine& e = driver.engine();
  // Creation order matters: first is made before second, so it wins the name "Coin" while active.
  // It is also a child of holder, which lets a step deactivate it without touching it directly.
  GameObject& holder = e.CreateObject("Holder");
  GameObject& first = holder.CreateChild("Coin");
  GameObject& second = e.CreateObject("Coin");
  GameObject& other = e.CreateObject("Other");
  // Reduces the handle to a raw address, so that two objects sharing a name can be told apart.
  const auto found = [&](const char* name) -> const GameObject* {
    const Ref<GameObject> f = e.Find(name);
    return f ? f.get() : nullptr;
  };
  // Each step changes the scene a little and says what each name finds right after it.
  const struct {
    const char* what;
    // Changes accumulate: each row starts from the state the rows above left, so rows can't be
    // reordered or removed alone. For example, second stays inactive from its own row on, which is
    // why holder, not second, is found after first is removed.
    std::function<void()> change;
    // Expected results are only compared as addresses and never dereferenced, so a row may outlive
    // the object it points to.
    const GameObject* coin;
    const GameObject* other;
    const GameObject* renamed;
  } steps[] = {
      {"the first made", [] {}, &first, &other, nullptr},
      {"its parent switched off", [&] { holder.SetActive(false); }, &second, &other, nullptr},
      {"and on again", [&] { holder.SetActive(true); }, &first, &other, nullptr},
      {"the first renamed away", [&] { first.name = "Renamed"; }, &second, &other, &first},
      {"an earlier object renamed to the name waits behind those made with it",
       [&] { holder.name = std::string("Coin"); }, &second, &other, &first},
      {"and is found once none made with it is active", [&] { second.SetActive(false); }, &holder, &other,
       &first},
      {"a name given back counts as made with it", [&] { first.name = "Coin"; }, &first, &other, nullptr},
      {"removal asked for: still found until the frame ends", [&] { Destroy(first); }, &first, &other,
       nullptr},
      {"the frame ends", [&] { driver.step(); }, &holder, &other, nullptr},
      {"a renamed object removed leaves its new name",
       [&] {
         // Rename, removal and frame end happen in one change, so both the old and the new name
         // must come up empty afterwards.
         other.name = "Renamed";
         Destroy(other);
         driver.step();
       },
       &holder, nullptr, nullptr},
  };
  // Keys taken before anything is renamed or removed answer as the names do at every step.
  const FindKey coinKey = e.findKey("Coin");
  const FindKey otherKey = e.findKey("Other");
  const FindKey renamedKey = e.findKey("Renamed");
  // A key can be taken for a name that no object has yet; it finds nothing until such an object is
  // created.
  const FindKey nobodyKey = e.findKey("Nobody");
  const auto foundByKey = [&](const FindKey& key) -> const GameObject* {
    const Ref<GameObject> f = e.Find(key);
    return f ? f.get() : nullptr;
  };
  // Name and key lookups are checked against the same expectation, so a stale result in either one
  // fails at the step that caused it.
  for (const auto& step : steps) {
    step.change();
    EXPECT_EQ(found("Coin"), step.coin) << step.what;
    EXPECT_EQ(found("Other"), step.other) << step.what;
    EXPECT_EQ(found("Renamed"), step.renamed) << step.what;
    EXPECT_EQ(foundByKey(coinKey), step.coin) << step.what;
    EXPECT_EQ(foundByKey(otherKey), step.other) << step.what;
    EXPECT_EQ(foundByKey(renamedKey), step.renamed) << step.what;
  }
  EXPECT_EQ(found("Nobody"), nullptr);
  EXPECT_EQ(foundByKey(nobodyKey), nullptr);
  // A default-made key stands for no name and finds nothing.
  EXPECT_EQ(foundByKey(FindKey()), nullptr);
  // Every object of a keyed name has gone; one made with it later is found by the same key.
  GameObject& again = e.CreateObject("Other");
  EXPECT_EQ(foundByKey(otherKey), &again);
  GameObject& someone = e.CreateObject("Nobody");
  EXPECT_EQ(foundByKey(nobodyKey), &someone);
}

TEST(Templates, CopiesAreNamedCloneAndHandlesPointInsideTheCopy) {
  // Holds a reference to another object of the same template, the case in which a plain copy of
  // the handle would leave all copies sharing one barrel.
  struct Holder : Component {
    Ref<GameObject> part;
  };
  // The template is made before the driver exists, so building it does not depend on a running
  // engine or a loaded scene.
  auto prefab = MakePrefab("Turret", [](GameObject& root) {
    auto& barrel = root.CreateChild("Barrel");
    barrel.transform().setLocalPosition({0, 1, 0});
    root.AddComponent<Holder>().part = barrel;
  });
  HeadlessDriver driver;
  driver.registerScene("A", [](Engine&) {});
  driver.loadScene("A");
  auto& parent = driver.engine().CreateObject("Anchor");
  parent.transform().setPosition({10, 0, 0});
  auto& a = Instantiate(prefab, {1, 0, 0}, Euler(0, 90, 0));
  // The anchor sits at x = 10, so a world position of x = 2 has to be stored as a local x of 2 -
  // 10 = -8.
  auto& b = Instantiate(prefab, {2, 0, 0}, kIdentity, &parent.transform());
  EXPECT_EQ(a.name, "Turret(Clone)");
  EXPECT_NE(a.GetComponent<Holder>()->part.get(), b.GetComponent<Holder>()->part.get());
  // Being different objects is not enough: the handle must lead to the barrel under this very
  // copy.
  EXPECT_EQ(a.GetComponent<Holder>()->part->transform().parent(), &a.transform());
  EXPECT_EQ(b.transform().position(), Vector3(2, 0, 0)) << "position given in world space";
  EXPECT_EQ(b.transform().localPosition(), Vector3(-8, 0, 0));
  auto& copyOfLive = Instantiate(a, {0, 0, 5}, kIdentity);
  EXPECT_EQ(copyOfLive.name, "Turret(Clone)") << "a live copy rebuilds from its template";
  auto& plain = driver.engine().CreateObject("Plain");
  // An object made directly with CreateObject has no template to rebuild from, so copying it
  // throws.
  EXPECT_THROW(Instantiate(plain, {0, 0, 0}, kIdentity), std::runtime_error);
}
