/*
 * Compares what is drawn with what the game does: the flash on a hit, the shape of the models and
 * the jolt of the camera. A test that needs the game loads a scene through the fixture and steps
 * the headless driver a sixtieth of a second at a time. It then asks the drawing code for its
 * answer. The flashes carry state from one Update to the next, so Update has to run before and
 * after a change of health. The test of names only reads the model catalog and loads no scene.
 */
#include <set>
#include <string>

#include "SceneFixture.h"
#include "cannon/CanonMovement.h"
#include "platform/animation/Animator.h"
#include "scenes/CameraJolt.h"
#include "scenes/HitFlashes.h"
#include "scenes/Layout.h"
#include "scenes/ModelCatalog.h"

using namespace scenes_test;

namespace {

struct Looks : SceneFixture {};

}  // namespace

TEST_F(Looks, TheCannonFlashesWhiteWhenItLosesHealthAndTheFlashFadesQuickly) {
  load("Scene1");
  driver->step(5);
  HitFlashes flashes;
  // Shows the flashes the cannon's untouched health, so that the loss of 10 below has something to
  // be measured against.
  flashes.Update(engine());
  GameObject& cannon = object("CanonPro");
  EXPECT_EQ(flashes.Amount(cannon), 0.0f);
  component<CanonMovement>(cannon).health -= 10.0f;
  driver->step();
  flashes.Update(engine());
  const float hit = flashes.Amount(cannon);
  EXPECT_GT(hit, 0.7f);
  // Three frames after the reading above (0.05 s) the flash must be weaker but still there; ten
  // more, about 0.22 s in all, must bring it to exactly zero.
  driver->step(3);
  flashes.Update(engine());
  EXPECT_GT(flashes.Amount(cannon), 0.0f);
  EXPECT_LT(flashes.Amount(cannon), hit);
  driver->step(10);
  flashes.Update(engine());
  EXPECT_EQ(flashes.Amount(cannon), 0.0f);
  // Healing is no hit.
  component<CanonMovement>(cannon).health += 20.0f;
  driver->step();
  flashes.Update(engine());
  EXPECT_EQ(flashes.Amount(cannon), 0.0f);
}

TEST_F(Looks, EveryModelIsNamedForAnObjectOfTheGameAndHasPartsAndAShadow) {
  // A look whose name matches no object would silently never be drawn.
  const std::set<std::string> known = {"CanonPro",      "Tronco",      "Boss",        "Turret",  "Drill",
                                       "PlaneTogether", "Rocket",      "CoinParent",  "Bullets", "Health",
                                       "DoubleBullet",  "CanonBullet", "CanonBulletE"};
  std::set<std::string> seen;
  for (const auto& [name, look] : ModelCatalog::All()) {
    // "(Clone)" is 7 characters long, so "Rocket(Clone)", with 13, keeps its first 6 and becomes
    // "Rocket". The length test keeps a bare "(Clone)" from turning into an empty name.
    const std::string base =
        name.size() > 7 && name.ends_with("(Clone)") ? name.substr(0, name.size() - 7) : name;
    EXPECT_TRUE(known.count(base)) << name;
    EXPECT_GE(look.parts.size(), 2u) << name;
    EXPECT_GT(look.shadowRadius.x, 0.0f) << name;
    seen.insert(base);
  }
  // The loop shows that each look belongs to a known object; equal sets show the converse too,
  // that each known object has a look.
  EXPECT_EQ(seen, known);
}

TEST_F(Looks, TheCannonsModelSitsWhereItsOwnShapesAre) {
  load("Scene1");
  GameObject& cannon = object("CanonPro");
  // Compare the boxes around the template's shapes and around the model, in the object's space.
  auto grow = [](Vector3& lo, Vector3& hi, const Matrix4& m) {
    // The three low bits of i pick the sides of a unit cube: i = 5 (binary 101) is the corner
    // (0.5, -0.5, 0.5). All eight are needed, since after a rotation any of them may be the
    // outermost.
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
      const Vector3 p(m * Vector4(corner, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  };
  // The boxes start inside out, so the first corner sets both bounds. Without a "CanonPro" look
  // the model's box would stay at 1e9 and miss the shapes' box by far more than 0.35.
  Vector3 shapesLo(1e9f), shapesHi(-1e9f), modelLo(1e9f), modelHi(-1e9f);
  for (const Renderer* r : cannon.GetComponents<Renderer>()) grow(shapesLo, shapesHi, r->meshMatrix());
  for (const auto& [name, look] : ModelCatalog::All()) {
    if (name != "CanonPro") continue;
    for (const auto& part : look.parts) grow(modelLo, modelHi, part.local);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(modelLo[axis], shapesLo[axis], 0.35f) << "axis " << axis;
    EXPECT_NEAR(modelHi[axis], shapesHi[axis], 0.35f) << "axis " << axis;
  }
}

TEST_F(Looks, AShakingCameraIsDrawnFurtherFromRestThanTheGameMovesItAndStillOnesAsTheyAre) {
  load("Scene1");
  driver->step(5);
  GameObject& camera = object("MainCamera");
  // Apply changes the two references in place, so they are first filled from the camera's
  // transform; whatever then differs from the transform is the jolt.
  const auto drawn = [&camera](Vector3& position, Quaternion& rotation) {
    position = camera.transform().position();
    rotation = camera.transform().rotation();
    CameraJolt::Apply(camera, position, rotation);
  };
  Vector3 position;
  Quaternion rotation;
  drawn(position, rotation);
  EXPECT_EQ(position, camera.transform().position()) << "at rest the picture is the game's view";
  EXPECT_EQ(rotation, camera.transform().rotation());
  // Something that plays no shake (here the cannon) is never moved.
  GameObject& other = object("CanonPro");
  // The offset of 3 makes this position differ from the object's own, so an Apply that merely
  // copied the transform would be noticed.
  Vector3 otherPosition = other.transform().position() + Vector3(0.0f, 0.0f, 3.0f);
  Quaternion otherRotation = other.transform().rotation();
  CameraJolt::Apply(other, otherPosition, otherRotation);
  EXPECT_EQ(otherPosition, other.transform().position() + Vector3(0.0f, 0.0f, 3.0f));
  EXPECT_EQ(otherRotation, other.transform().rotation());

  // A hit: the game's shake moves the camera a little; the picture moves by the gain as much.
  component<Animator>(camera).SetBool("Golpe", true);
  float largest = 0.0f;
  // Thirty frames are half a second, and the shake must be over by then: the last check wants the
  // exact resting position.
  for (int frame = 0; frame < 30; ++frame) {
    driver->step();
    const Vector3 away = camera.transform().localPosition() - layout::kMainCameraPosition;
    drawn(position, rotation);
    // The game has already moved the camera by `away`, so only gain - 1 times that is added: with
    // a gain of 3, a move of 0.1 would get 0.2 more. `away` is in the parent's space, hence the
    // turn by the parent's rotation.
    const Vector3 expected = camera.transform().parent()->rotation() * (away * (CameraJolt::kGain - 1.0f));
    const Vector3 extra = position - camera.transform().position();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(extra[axis], expected[axis], 1e-4f) << "frame " << frame;
    // A tilt is asked for only when the sideways move is clear; close to rest the rotation may
    // equal the camera's own.
    if (std::abs(away.x) > 0.01f) {
      EXPECT_NE(rotation, camera.transform().rotation()) << "tilted with the jolt";
    }
    largest = std::max(largest, glm::length(extra));
  }
  EXPECT_GT(largest, 0.3f) << "the shake is drawn larger than the game's";
  EXPECT_EQ(camera.transform().localPosition(), layout::kMainCameraPosition) << "and ends where it rests";
}
