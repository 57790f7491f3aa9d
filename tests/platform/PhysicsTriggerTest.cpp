#include <gtest/gtest.h>

#include <stdexcept>

#include "PhysicsTestSupport.h"
#include "platform/core/EngineModule.h"
#include "platform/physics/SphereCollider.h"

using namespace physics_test;
using Events = std::vector<std::string>;

namespace {

/// Runs `action` on its first trigger enter.
class OnEnter : public Component {
 public:
  std::function<void(Collider& other)> action;
  void OnTriggerEnter(Collider& other) override {
    if (action) action(other);
  }
};

class TriggerThrower : public Component {
 public:
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom in a trigger"); }
};

template <int N>
class CountingModule : public EngineModule {
 public:
  explicit CountingModule(Engine&) {}
  int steps = 0;
  void onFixedStep(float) override { ++steps; }
};
using LateModule = CountingModule<1>;
using NextModule = CountingModule<2>;

}  // namespace

TEST_F(PhysicsFixture, MovingBodyEntersOnceStaysQuietAndExitsOnce) {
  // A body crossing a static trigger at 10 units/s: 0.2 per step.
  scene([&] {
    box("Gate", Vector3(0, 0, 0), Vector3(1, 4, 1), true);
    body(box("Ball", Vector3(-2, 0, 0), Vector3(0.5f), false), Vector3(10, 0, 0));
  });
  Events seen;
  for (int i = 0; i < 30; ++i) {
    driver.step();
    for (auto& e : take()) seen.push_back(std::to_string(i) + " " + e);
  }
  // The load frame runs step 1. The ball's front face (-1.75) reaches the gate (-0.5) in step 7 (frame 5)
  // and its back face (-2.25) clears 0.5 in step 14 (frame 12).
  EXPECT_EQ(seen,
            (Events{"5 enter Gate<Ball", "5 enter Ball<Gate", "12 exit Gate<Ball", "12 exit Ball<Gate"}));
}

TEST_F(PhysicsFixture, TriggerVolumeMovedByMovePositionSweepsOverStaticBodies) {
  // The track-scrolling arrangement: a kinematic body carries a trigger child over a bodiless slab.
  Rigidbody* carrier = nullptr;
  scene([&] {
    GameObject& limits = engine().CreateObject("Limits");
    carrier = &body(limits, Vector3(0), true);
    box("Creator", Vector3(0, 0, 0), Vector3(4, 4, 2), true, &limits.transform());
    box("Slab", Vector3(0, 0, 5), Vector3(4, 0.2f, 0.5f), true);
  });
  Events seen;
  for (int i = 0; i < 60; ++i) {
    carrier->MovePosition(carrier->position() + Vector3(0, 0, 0.25f));
    driver.step();
    for (auto& e : take()) seen.push_back(e);
  }
  // The contact reaches the creator's object and the carrier's (its body), once each way.
  EXPECT_EQ(seen,
            (Events{"enter Creator<Slab", "enter Slab<Creator", "exit Creator<Slab", "exit Slab<Creator"}));
}

struct PairCase {
  const char* label;
  bool aTrigger, aBody, aKinematic;
  bool bTrigger, bBody, bKinematic;
  bool pairs;
};

TEST_F(PhysicsFixture, WhichOverlapsBecomeTriggerContacts) {
  const PairCase cases[] = {
      {"trigger with body / bodiless trigger", true, true, false, true, false, false, true},
      {"bodiless trigger / bodiless trigger", true, false, false, true, false, false, false},
      {"bodiless trigger / bodiless solid", true, false, false, false, false, false, false},
      {"kinematic solid / bodiless trigger", false, true, true, true, false, false, true},
      {"kinematic trigger / kinematic trigger", true, true, true, true, true, true, true},
      {"kinematic solid / kinematic solid", false, true, true, false, true, true, false},
      {"dynamic solid / bodiless trigger", false, true, false, true, false, false, true},
  };
  Ref<GameObject> a, b;
  int index = 0;
  scene([&] {});
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Far apart from the previous case so cases never meet.
    const Vector3 at(100.0f * static_cast<float>(index++), 0, 0);
    a = box("A", at, Vector3(1), c.aTrigger);
    if (c.aBody) body(*a, Vector3(0), c.aKinematic);
    b = box("B", at + Vector3(0.5f, 0, 0), Vector3(1), c.bTrigger);
    if (c.bBody) body(*b, Vector3(0), c.bKinematic);
    driver.step();
    const bool touching = world().inContact(*a->GetComponent<Collider>(), *b->GetComponent<Collider>());
    EXPECT_EQ(touching, c.pairs);
    EXPECT_EQ(take(), c.pairs ? (Events{"enter A<B", "enter B<A"}) : Events{});
    Destroy(*a);
    Destroy(*b);
    driver.step();
    EXPECT_EQ(take(), Events{});
  }
}

TEST_F(PhysicsFixture, ColliderOnChildOfBodyCountsAsBodiedAndReachesBothObjects) {
  scene([&] {
    GameObject& plane = box("Plane", Vector3(0, 10, 0), Vector3(1), false);
    body(plane, Vector3(0), true);
    box("Wing", Vector3(0, 0, 0), Vector3(1), true, &plane.transform());  // child, at the world origin
    box("Zone", Vector3(0.5f, 0, 0), Vector3(1), true);                   // bodiless trigger
  });
  // The wing has no body of its own, the zone none at all: only the parent's body makes them pair. The
  // wing's contact is reported on the wing, then on the body's object, each with the zone as other.
  EXPECT_EQ(take(), (Events{"enter Wing<Zone", "enter Plane<Zone", "enter Zone<Wing"}));
}

// The body a collider belongs to is looked up again whenever the tree or an object's components change,
// between any two steps.
TEST_F(PhysicsFixture, ABodyGainedOrLostByReparentingOrAddingOneChangesWhatPairs) {
  GameObject* plane = nullptr;
  GameObject* wing = nullptr;
  GameObject* bodiless = nullptr;
  scene([&] {
    plane = &box("Plane", Vector3(0, 10, 0), Vector3(1), false);
    body(*plane, Vector3(0), true);
    wing = &box("Wing", Vector3(0, 0, 0), Vector3(1), true);  // no body yet: nothing pairs with the zone
    bodiless = &box("Crate", Vector3(0, 0, 3), Vector3(1), false);
    box("Zone", Vector3(0.5f, 0, 1.5f), Vector3(1, 1, 4), true);
  });
  driver.step(2);
  EXPECT_EQ(take(), Events{});

  wing->transform().SetParent(&plane->transform());  // keeps its place, now under a body
  driver.step(1);
  EXPECT_EQ(take(), (Events{"enter Wing<Zone", "enter Plane<Zone", "enter Zone<Wing"}));

  wing->transform().SetParent(nullptr);  // bodiless again: the contact ends
  driver.step(1);
  EXPECT_EQ(take(), (Events{"exit Wing<Zone", "exit Zone<Wing"}));

  body(*bodiless, Vector3(0), true);  // a body of its own
  driver.step(1);
  EXPECT_EQ(take(), (Events{"enter Crate<Zone", "enter Zone<Crate"}));
}

TEST_F(PhysicsFixture, CollidersOfOneBodyNeverPairEvenAcrossChildren) {
  scene([&] {
    GameObject& cannon = box("Cannon", Vector3(0), Vector3(2), false);
    body(cannon);
    box("Sensor", Vector3(0), Vector3(1), true, &cannon.transform());
    GameObject& grand = box("Mid", Vector3(0.2f, 0, 0), Vector3(1), true, &cannon.transform());
    box("Tip", Vector3(0.3f, 0, 0), Vector3(1), true, &grand.transform());
  });
  driver.step(3);
  EXPECT_EQ(take(), Events{});
  EXPECT_EQ(world().contactCount(), 0u);
}

TEST_F(PhysicsFixture, RemovalEndsContactsSilentlyAndLaterCollidersNeverAliasThem) {
  Ref<GameObject> ball;
  scene([&] {
    box("Gate", Vector3(0), Vector3(4), true);
    ball = box("Ball", Vector3(0), Vector3(1), false);
    body(*ball);
  });
  EXPECT_EQ(take(), (Events{"enter Gate<Ball", "enter Ball<Gate"}));
  Destroy(*ball);
  driver.step();  // removed at the end of this frame
  driver.step();
  EXPECT_EQ(take(), Events{});
  EXPECT_EQ(world().contactCount(), 0u);

  // The new object takes the freed slot; it is a new collider and gets its own enter.
  GameObject& again = box("Again", Vector3(0), Vector3(1), false);
  body(again);
  EXPECT_EQ(again.id().index, ball.objectId().index);
  driver.step();
  EXPECT_EQ(take(), (Events{"enter Gate<Again", "enter Again<Gate"}));
}

TEST_F(PhysicsFixture, DeactivatedOrDisabledCollidersDropContactsAndComeBackFresh) {
  Ref<GameObject> ball;
  scene([&] {
    box("Gate", Vector3(0), Vector3(4), true);
    ball = box("Ball", Vector3(0), Vector3(1), false);
    body(*ball);
  });
  take();

  ball->SetActive(false);
  driver.step(2);
  EXPECT_EQ(take(), Events{}) << "deactivation sends no exit";
  ball->SetActive(true);
  driver.step();
  EXPECT_EQ(take(), (Events{"enter Gate<Ball", "enter Ball<Gate"}));

  // Off and on again between two steps: still a fresh contact.
  ball->SetActive(false);
  ball->SetActive(true);
  driver.step();
  EXPECT_EQ(take(), (Events{"enter Gate<Ball", "enter Ball<Gate"}));

  ball->GetComponent<Collider>()->enabled = false;
  driver.step(2);
  EXPECT_EQ(take(), Events{}) << "disabling sends no exit";
  EXPECT_EQ(world().contactCount(), 0u);
  ball->GetComponent<Collider>()->enabled = true;
  driver.step();
  EXPECT_EQ(take(), (Events{"enter Gate<Ball", "enter Ball<Gate"}));
}

TEST_F(PhysicsFixture, DeactivatingAParentTakesItsChildrenOut) {
  Ref<GameObject> holder;
  scene([&] {
    box("Gate", Vector3(0), Vector3(4), true);
    holder = engine().CreateObject("Holder");
    body(box("Ball", Vector3(0), Vector3(1), false, &holder->transform()));
  });
  take();
  holder->SetActive(false);
  driver.step();
  EXPECT_EQ(world().contactCount(), 0u);
  holder->SetActive(true);
  driver.step();
  EXPECT_EQ(take(), (Events{"enter Gate<Ball", "enter Ball<Gate"}));
}

TEST_F(PhysicsFixture, ContactsAreReportedInColliderCreationOrderWithExitsFirst) {
  Ref<GameObject> leaving;
  scene([&] {
    box("Gate", Vector3(0), Vector3(2, 2, 2), true);
    leaving = box("Leaving", Vector3(0), Vector3(0.5f), true);
    body(*leaving, Vector3(0), true);
  });
  take();
  // Made in the order C, A, B; all arrive in the step that the first one leaves.
  for (const char* name : {"C", "A", "B"}) body(box(name, Vector3(0), Vector3(0.5f), true), Vector3(0), true);
  leaving->GetComponent<Rigidbody>()->MovePosition(Vector3(50, 0, 0));
  driver.step();
  EXPECT_EQ(take(), (Events{"exit Gate<Leaving", "exit Leaving<Gate", "enter Gate<C", "enter C<Gate",
                            "enter Gate<A", "enter A<Gate", "enter Gate<B", "enter B<Gate", "enter C<A",
                            "enter A<C", "enter C<B", "enter B<C", "enter A<B", "enter B<A"}));
}

TEST_F(PhysicsFixture, CallbacksMayDestroySpawnAndDeactivateSafely) {
  const PrefabRef shard = MakePrefab("Shard", [&](GameObject& root) {
    auto& c = root.AddComponent<SphereCollider>();
    c.isTrigger = true;
    root.AddComponent<ContactLog>().out = &events;
  });
  Ref<GameObject> gate, ball, bystander;
  scene([&] {
    gate = box("Gate", Vector3(0), Vector3(4), true);
    bystander = box("Bystander", Vector3(20, 0, 0), Vector3(4), true);
  });
  engine().module<NextModule>();  // a module after physics, so the engine's walk goes on past it
  gate->AddComponent<OnEnter>().action = [&](Collider& other) {
    Destroy(other.gameObject());  // takes effect at the end of the frame
    Instantiate(shard, Vector3(0), kIdentity);
    Instantiate(shard, Vector3(20, 0, 0), kIdentity);
    bystander->SetActive(false);
    engine().module<LateModule>();  // a module made while modules are being walked
    gate->AddComponent<ContactLog>().out = &events;
  };
  ball = box("Ball", Vector3(0), Vector3(1), false);
  body(*ball);
  driver.step();
  // Every receiver of this step's contacts still hears of them; the gate's new log joins in at once.
  EXPECT_EQ(take(), (Events{"enter Gate<Ball", "enter Gate<Ball", "enter Ball<Gate"}));
  EXPECT_FALSE(ball);
  const int lateSteps = engine().module<LateModule>().steps;
  driver.step();
  // The shard over the gate has no body and pairs with nothing; the ball went without an exit.
  EXPECT_EQ(take(), Events{});
  EXPECT_EQ(engine().module<LateModule>().steps, lateSteps + 1) << "the module made mid-step runs on";

  // A body spawned by a callback takes part from the next step.
  gate->GetComponent<OnEnter>()->action = [&](Collider&) {
    GameObject& spark = Instantiate(shard, Vector3(0), kIdentity);
    spark.name = "Spark";
    spark.AddComponent<Rigidbody>().isKinematic = true;
  };
  body(box("Ball2", Vector3(0), Vector3(1), false));
  driver.step();
  EXPECT_EQ(take(), (Events{"enter Gate<Ball2", "enter Gate<Ball2", "enter Ball2<Gate",
                            "enter Shard(Clone)<Ball2", "enter Ball2<Shard(Clone)"}));
  driver.step();
  EXPECT_EQ(take(),
            (Events{"enter Gate<Spark", "enter Gate<Spark", "enter Spark<Gate", "enter Shard(Clone)<Spark",
                    "enter Spark<Shard(Clone)", "enter Ball2<Spark", "enter Spark<Ball2"}));
}

TEST_F(PhysicsFixture, ReceiverSwitchedOffByAnEarlierCallbackHearsNothing) {
  Ref<GameObject> ball;
  scene([&] { box("Gate", Vector3(0), Vector3(4), true); });
  GameObject::Find("Gate")->AddComponent<OnEnter>().action = [&](Collider& other) {
    other.gameObject().SetActive(false);
  };
  ball = box("Ball", Vector3(0), Vector3(1), false);
  body(*ball);
  driver.step();
  EXPECT_EQ(take(), (Events{"enter Gate<Ball"}));
}

TEST_F(PhysicsFixture, AnExceptionInOneCallbackIsLoggedAndTheRestStillRun) {
  scene([&] {
    GameObject& gate = box("Gate", Vector3(0), Vector3(4), true);
    gate.AddComponent<TriggerThrower>();
    gate.AddComponent<ContactLog>().out = &events;
    body(box("Ball", Vector3(0), Vector3(1), false));
  });
  EXPECT_EQ(take(), (Events{"enter Gate<Ball", "enter Gate<Ball", "enter Ball<Gate"}));
  EXPECT_TRUE(driver.log().contains("boom in a trigger"));
}

TEST_F(PhysicsFixture, DisabledComponentsStillHearContactsOfTheirObject) {
  // As in the usual component engines: a disabled behaviour can react to a contact (and enable itself).
  scene([&] {
    GameObject& gate = box("Gate", Vector3(0), Vector3(4), true);
    gate.GetComponent<ContactLog>()->enabled = false;
    body(box("Ball", Vector3(0), Vector3(1), false));
  });
  EXPECT_EQ(take(), (Events{"enter Gate<Ball", "enter Ball<Gate"}));
}
