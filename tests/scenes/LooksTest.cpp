/*
 * Checks how things look without drawing them: the strength of the cannon's hit flash over time,
 * the names and contents of the model catalogue, and the fit of the cannon's model to its own
 * shapes. The flash test alternates driver steps with HitFlashes::Update, which has to run after a
 * health change for the flash to be seen.
 */
#include <set>
#include <string>

#include "SceneFixture.h"
#include "cannon/CanonMovement.h"
#include "scenes/HitFlashes.h"
#include "scenes/ModelCatalog.h"

using namespace scenes_test;

namespace {

struct Looks : SceneFixture {};

}  // namespace

TEST_F(Looks, TheCannonFlashesWhiteWhenItLosesHealthAndTheFlashFadesQuickly) {
  load("Scene1");
  driver->step(5);
  HitFlashes flashes;
  // Takes a first reading at full health, so the later loss has something to be compared with.
  flashes.Update(engine());
  GameObject& cannon = object("CanonPro");
  EXPECT_EQ(flashes.Amount(cannon), 0.0f);
  component<CanonMovement>(cannon).health -= 10.0f;
  driver->step();
  flashes.Update(engine());
  const float hit = flashes.Amount(cannon);
  EXPECT_GT(hit, 0.7f);
  // Readings fall 1, 4 and 14 frames after the loss, so the flash must be gone within about 0.23
  // s.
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
    // Drops the seven characters of "(Clone)", so "Turret(Clone)" counts as "Turret".
    const std::string base =
        name.size() > 7 && name.ends_with("(Clone)") ? name.substr(0, name.size() - 7) : name;
    EXPECT_TRUE(known.count(base)) << name;
    EXPECT_GE(look.parts.size(), 2u) << name;
    EXPECT_GT(look.shadowRadius.x, 0.0f) << name;
    seen.insert(base);
  }
  // The check in the loop catches unknown names; this equality also catches a known object left
  // without a model.
  EXPECT_EQ(seen, known);
}

TEST_F(Looks, TheCannonsModelSitsWhereItsOwnShapesAre) {
  load("Scene1");
  GameObject& cannon = object("CanonPro");
  // Compare the boxes around the template's shapes and around the model, in the object's space.
  auto grow = [](Vector3& lo, Vector3& hi, const Matrix4& m) {
    // The bits of i pick the corners of a unit cube: i = 5 (binary 101) gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
      const Vector3 p(m * Vector4(corner, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  };
  // Starts inside out, so the first corner sets both ends. If "CanonPro" were not in the
  // catalogue, the model's box would stay so and fail below.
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
