#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsTestSupport.h"

using namespace physics_test;
using Events = std::vector<std::string>;

namespace {

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Moves its body by `step` with MovePosition every physics step, as track scrolling does.
class Pusher : public Component {
 public:
  Vector3 step{0.0f};
  void FixedUpdate() override {
    auto body = GetComponent<Rigidbody>();
    body->MovePosition(body->position() + step);
  }
};

}  // namespace

TEST_F(PhysicsFixture, VelocitiesIntegrateOnlyOnNonKinematicBodiesAndGravityOnlyWhenAsked) {
  Rigidbody *moving = nullptr, *kinematic = nullptr, *falling = nullptr, *spinning = nullptr;
  scene([&] {
    moving = &body(engine().CreateObject("Moving"), Vector3(1, 2, -3));
    kinematic = &body(engine().CreateObject("Kinematic"), Vector3(5, 0, 0), true);
    falling = &body(engine().CreateObject("Falling"));
    falling->useGravity = true;
    spinning = &body(engine().CreateObject("Spinning"));
    spinning->angularVelocity = Vector3(0, 1.5f, 0);
  });
  driver.step(49);  // 50 steps with the load frame: one second
  expectNear(moving->position(), Vector3(1, 2, -3));
  expectNear(kinematic->position(), Vector3(0));
  // Velocity first, then position (semi-implicit): y = -g dt² (1 + 2 + ... + 50).
  EXPECT_NEAR(falling->velocity.y, -9.81f, 1e-3f);
  EXPECT_NEAR(falling->position().y, -9.81f * 0.02f * 0.02f * 1275.0f, 1e-3f);
  EXPECT_NEAR(ToEuler(spinning->rotation()).y, glm::degrees(1.5f), 1e-2f);
  expectNear(moving->velocity, Vector3(1, 2, -3));  // integration keeps the velocity
}

TEST_F(PhysicsFixture, AngularVelocityTurnsAboutWorldAxes) {
  Rigidbody* spinning = nullptr;
  scene([&] {
    GameObject& o = engine().CreateObject("Spinning");
    o.transform().setRotation(Euler(0, 90, 0));  // its own forward is world +x
    spinning = &body(o);
    spinning->angularVelocity = Vector3(0, 0, glm::half_pi<float>() / 0.02f / 10.0f);  // world z
  });
  driver.step(9);  // ten steps: a quarter turn about world z
  // About world z, the body's forward (world +x) turns to world +y; about its own z it would not move.
  expectNear(spinning->transform().forward(), Vector3(0, 1, 0), 1e-3f);
}

TEST_F(PhysicsFixture, ChildBodyFollowsItsParentAndAddsItsOwnVelocity) {
  Rigidbody *parent = nullptr, *child = nullptr;
  scene([&] {
    GameObject& cannon = engine().CreateObject("Cannon");
    parent = &body(cannon, Vector3(1, 0, 0));
    GameObject& bullet = engine().CreateObject("Bullet", &cannon.transform());
    bullet.transform().setLocalPosition(Vector3(0, 0, 1));
    child = &body(bullet, Vector3(0, 0, 10));
  });
  driver.step(9);  // ten steps, 0.2 s
  expectNear(parent->position(), Vector3(0.2f, 0, 0));
  expectNear(child->position(), Vector3(0.2f, 0, 3));
}

TEST_F(PhysicsFixture, MovePositionMovesAtOnceAndSeveralCallsAddUp) {
  Rigidbody* b = nullptr;
  scene([&] { b = &body(box("Ball", Vector3(0), Vector3(1), false), Vector3(0), true); });
  b->MovePosition(Vector3(1, 0, 0));
  expectNear(b->position(), Vector3(1, 0, 0));
  b->MovePosition(b->position() + Vector3(0, 0, 2));
  expectNear(b->position(), Vector3(1, 0, 2));
  b->MoveRotation(Euler(0, 90, 0));
  expectNear(b->transform().forward(), Vector3(1, 0, 0));
  // Triggers see the body where it was moved, at the next step.
  box("Gate", Vector3(1, 0, 2), Vector3(1), true);
  EXPECT_EQ(take(), Events{});
  driver.step();
  EXPECT_EQ(take(), (Events{"enter Ball<Gate", "enter Gate<Ball"}));
}

TEST_F(PhysicsFixture, KinematicWallPushesADynamicBodyAlongAndStopsItsVelocityIntoTheWall) {
  Rigidbody* ball = nullptr;
  Ref<GameObject> wall;
  scene([&] {
    wall = box("Wall", Vector3(0, 0, -1), Vector3(10, 4, 1), false);
    body(*wall, Vector3(0), true);
    wall->AddComponent<Pusher>().step = Vector3(0, 0, 0.1f);
    ball = &body(box("Ball", Vector3(0, 0, 0), Vector3(1), false));  // touching the wall's face
  });
  for (int i = 0; i < 40; ++i) {
    ball->velocity = Vector3(0.5f, 0, -2);  // sliding sideways while pressing back into the wall
    driver.step();
    const Bounds w = wall->GetComponent<Collider>()->bounds();
    const Bounds b = ball->GetComponent<Collider>()->bounds();
    ASSERT_GE(b.min().z, w.max().z - 1e-4f) << "step " << i;
    EXPECT_EQ(ball->velocity.z, 0.0f);
    EXPECT_EQ(ball->velocity.x, 0.5f) << "sliding along the wall is untouched";
  }
  // The wall advanced 0.1 per step; the ball rides on its face, while drifting sideways.
  const float wallFace = wall->transform().position().z + 0.5f;
  EXPECT_NEAR(ball->position().z, wallFace + 0.5f, 1e-3f);
  EXPECT_NEAR(ball->position().x, 0.5f * 0.02f * 40.0f, 1e-3f);
  EXPECT_EQ(take(), Events{}) << "solids do not report contacts";
}

struct PushCase {
  const char* label;
  Vector3 ballAt;    // the wall is a 2×2×2 box at the origin; the ball a unit box
  Vector3 velocity;  // before the step
  Vector3 expectAt;
  Vector3 expectVelocity;
};

TEST_F(PhysicsFixture, BodiesLeaveSolidsAlongTheShallowestAxis) {
  const PushCase cases[] = {
      {"+x face, moving in", Vector3(1.4f, 0.2f, 0), Vector3(-1, 1, 0), Vector3(1.5f, 0.2f, 0),
       Vector3(0, 1, 0)},
      {"-x face, moving out", Vector3(-1.4f, 0, 0.3f), Vector3(-1, 0, 0), Vector3(-1.5f, 0, 0.3f),
       Vector3(-1, 0, 0)},
      {"+y face", Vector3(0.3f, 1.3f, -0.2f), Vector3(0, -3, 2), Vector3(0.3f, 1.5f, -0.2f),
       Vector3(0, 0, 2)},
      {"-z face, corner", Vector3(1.2f, 0, -1.4f), Vector3(0, 0, 1), Vector3(1.2f, 0, -1.5f),
       Vector3(0, 0, 0)},
      {"touching only", Vector3(0, 0, 1.5f), Vector3(0, 0, -1), Vector3(0, 0, 1.5f), Vector3(0, 0, 0)},
      {"apart", Vector3(0, 0, 1.6f), Vector3(0, 0, -1), Vector3(0, 0, 1.6f), Vector3(0, 0, -1)},
  };
  scene([&] { box("Wall", Vector3(0), Vector3(2), false); });
  for (const PushCase& c : cases) {
    SCOPED_TRACE(c.label);
    Rigidbody& ball = body(box("Ball", c.ballAt, Vector3(1), false));
    ball.velocity = c.velocity;
    // The step integrates first; cancel that so the case is only about the push.
    ball.transform().setPosition(c.ballAt - c.velocity * 0.02f);
    driver.step();
    expectNear(ball.position(), c.expectAt);
    expectNear(ball.velocity, c.expectVelocity);
    Destroy(ball.gameObject());
    driver.step();
  }
}

TEST_F(PhysicsFixture, OwnCollidersAndTriggersNeverPushABody) {
  Rigidbody* ball = nullptr;
  scene([&] {
    GameObject& o = box("Ball", Vector3(0), Vector3(1), false);
    ball = &body(o);
    box("Hull", Vector3(0.3f, 0, 0), Vector3(1), false, &o.transform());  // the same body's second solid
    box("Cloud", Vector3(0, 0.4f, 0), Vector3(3), true);                  // a trigger
    GameObject& other = box("Other", Vector3(0, 0, 0.2f), Vector3(1), false);
    body(other, Vector3(0), true);
    other.GetComponent<Collider>()->enabled = false;  // a disabled solid is not there
  });
  driver.step(3);
  expectNear(ball->position(), Vector3(0));
}

TEST_F(PhysicsFixture, TwoDynamicBodiesSeparate) {
  Rigidbody *a = nullptr, *b = nullptr;
  scene([&] {
    a = &body(box("A", Vector3(0), Vector3(1), false));
    b = &body(box("B", Vector3(0.8f, 0, 0), Vector3(1), false));
  });
  const Bounds ba = a->GetComponent<Collider>()->bounds();
  const Bounds bb = b->GetComponent<Collider>()->bounds();
  EXPECT_LE(ba.max().x, bb.min().x + 1e-5f);
}

TEST_F(PhysicsFixture, NonFiniteValuesAreReportedOnceAndLoseNothing) {
  Rigidbody* runaway = nullptr;
  Ref<GameObject> broken;
  scene([&] {
    runaway = &body(box("Runaway", Vector3(1, 2, 3), Vector3(1), false));
    runaway->velocity = Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    broken = box("Broken", Vector3(0), Vector3(1), true);
    broken->transform().setLocalScale(Vector3(std::numeric_limits<float>::infinity()));
    body(box("Visitor", Vector3(0), Vector3(1), false), Vector3(0), true);
  });
  driver.step(5);
  expectNear(runaway->position(), Vector3(1, 2, 3));
  EXPECT_EQ(
      driver.log().count("Rigidbody on \"Runaway\": velocity is not a finite number; the body stays put"), 1);
  EXPECT_EQ(driver.log().count("Collider on \"Broken\": its bounds are not finite numbers; it takes no part"),
            1);
  EXPECT_EQ(take(), Events{});
  // Once fixed, both take part again.
  runaway->velocity = Vector3(0);
  broken->transform().setLocalScale(Vector3(1));
  driver.step();
  EXPECT_EQ(take(), (Events{"enter Broken<Visitor", "enter Visitor<Broken"}));
}

TEST_F(PhysicsFixture, APushPassesDownARowOfBodiesWithinTheStep) {
  Ref<GameObject> wall;
  std::vector<Rigidbody*> row;
  scene([&] {
    wall = box("Wall", Vector3(-1, 0, 0), Vector3(1, 4, 4), false);
    body(*wall, Vector3(0), true);
    wall->AddComponent<Pusher>().step = Vector3(0.3f, 0, 0);
    // Each body is met after the one nearer the wall has been pushed.
    for (int i = 0; i < 3; ++i)
      row.push_back(&body(box("Crate", Vector3(static_cast<float>(i), 0, 0), Vector3(1), false)));
  });
  for (int stepIndex = 0; stepIndex < 10; ++stepIndex) {
    driver.step();
    float face = wall->GetComponent<Collider>()->bounds().max().x;
    for (Rigidbody* crate : row) {
      const Bounds b = crate->GetComponent<Collider>()->bounds();
      EXPECT_GE(b.min().x, face - 1e-4f) << "step " << stepIndex;
      face = b.max().x;
    }
  }
  EXPECT_NEAR(row[2]->position().x, wall->transform().position().x + 3.0f, 1e-3f);
}
