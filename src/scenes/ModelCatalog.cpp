/*
 * Describes how each kind of game object looks, as a list of coloured primitive shapes and a
 * shadow size, to be looked up by object name. One function per kind assembles its look with
 * Builder, which turns sizes, offsets and angles into one matrix per part. buildLooks pairs the
 * looks with names, All builds that table once and keeps it, and Find searches it. The looks hold
 * plain data and are not changed after the table is built.
 */
#include "scenes/ModelCatalog.h"

#include <glm/gtc/matrix_transform.hpp>

#include "scenes/ModelTurns.h"
#include "scenes/ObjectNames.h"
#include "scenes/Palette.h"
#include "scenes/SpawnFrame.h"

using namespace platform;

namespace {

using namespace model_turns;

const Vector3 kAmmoTurn{-90.0f, 0.0f, 0.0f};

// Collects the parts of one look. Each call returns the builder itself so that calls can be
// chained, and the offsets and turns pass through the one frame given at the start, so a look's
// parts keep their places relative to each other.
class Builder {
 public:
  explicit Builder(const SpawnFrame& frame) : frame_(frame) {}

  // Size is measured along the shape's own axes, before it is turned: the cannon's barrel is
  // {0.26, 1.2, 0.26}, long in y, and kAlongZ then lays that length along z.
  Builder& add(PrimitiveShape shape, Color color, const Vector3& size, const Vector3& offset = {},
               const Vector3& euler = {}) {
    const Matrix4 placed =
        glm::translate(Matrix4(1.0f), frame_.Offset(offset)) * glm::mat4_cast(frame_.Rotation(euler));
    // Scale stands rightmost and so acts first, then the turn, then the move. Scaling after the
    // turn would stretch a tilted part along the wrong axes.
    look_.parts.push_back({shape, color, glm::scale(placed, size)});
    return *this;
  }
  // Sets the reach of the shadow from the centre along x and z, not its full width; a second call
  // replaces the first.
  Builder& shadow(float x, float z) {
    look_.shadowRadius = {x, z};
    return *this;
  }
  [[nodiscard]] ModelCatalog::Look done() const { return look_; }

 private:
  SpawnFrame frame_;
  ModelCatalog::Look look_;
};

using P = PrimitiveShape;

// Fourteen parts: two treads with three wheels each, then hull, stripe, upper deck, dome, barrel
// and muzzle. The treads reach 0.62 + 0.18 = 0.8 to each side, just inside the 0.85 shadow.
ModelCatalog::Look cannon() {
  Builder b{SpawnFrame(kCannonTurn)};
  for (float x : {-0.62f, 0.62f}) {
    b.add(P::Box, palette::kTread, {0.36f, 0.4f, 1.8f}, {x, -0.22f, 0.0f});
    for (float z : {-0.6f, 0.0f, 0.6f}) {
      // Wheels are 0.4 long against a tread 0.36 wide, so they stand out 0.02 on either side
      // instead of vanishing inside it.
      b.add(P::Cylinder, palette::kGunMetal, {0.34f, 0.4f, 0.34f}, {x, -0.24f, z}, kAlongX);
    }
  }
  b.add(P::Box, palette::kCannon, {1.0f, 0.42f, 1.6f}, {0.0f, 0.02f, 0.0f});
  // Slightly wider than the hull, 0.01 a side, so the stripe shows there and its faces do not
  // coincide with the hull's, which would flicker.
  b.add(P::Box, palette::kPlayerShot, {1.02f, 0.08f, 0.28f}, {0.0f, 0.1f, 0.45f});
  b.add(P::Box, palette::kCannonDark, {0.85f, 0.32f, 0.9f}, {0.0f, 0.38f, -0.15f});
  b.add(P::Sphere, palette::kCannon, {0.72f, 0.42f, 0.72f}, {0.0f, 0.55f, -0.2f});
  // Spans z 0.15 to 1.35, and the muzzle ring starts at 1.21, so the two overlap without a gap.
  b.add(P::Cylinder, palette::kCannonDark, {0.26f, 1.2f, 0.26f}, {0.0f, 0.45f, 0.75f}, kAlongZ);
  b.add(P::Cylinder, palette::kGunMetal, {0.36f, 0.22f, 0.36f}, {0.0f, 0.45f, 1.32f}, kAlongZ);
  return b.shadow(0.85f, 1.05f).done();
}

// Modelled from the ground up: the treads are 0.42 high and centred at 0.21, so they rest on y 0.
// The barrel points to -z, back along the track, opposite to the cannon's.
ModelCatalog::Look turret() {
  Builder b{SpawnFrame()};
  for (float x : {-0.62f, 0.62f}) b.add(P::Box, palette::kTread, {0.42f, 0.42f, 1.7f}, {x, 0.21f, 0.0f});
  b.add(P::Box, palette::kEnemyDark, {1.0f, 0.32f, 1.4f}, {0.0f, 0.42f, 0.0f});
  b.add(P::Cylinder, palette::kEnemy, {1.15f, 0.42f, 1.15f}, {0.0f, 0.75f, 0.0f});
  b.add(P::Sphere, palette::kEnemy, {0.85f, 0.6f, 0.85f}, {0.0f, 0.98f, 0.05f});
  b.add(P::Box, palette::kEnemyDark, {0.3f, 0.08f, 0.3f}, {0.0f, 1.28f, 0.15f});
  b.add(P::Cylinder, palette::kGunMetal, {0.22f, 1.0f, 0.22f}, {0.0f, 0.98f, -0.8f}, kAlongZ);
  b.add(P::Cylinder, palette::kEnemyDark, {0.32f, 0.2f, 0.32f}, {0.0f, 0.98f, -1.3f}, kAlongZ);
  return b.shadow(0.95f, 1.05f).done();
}

ModelCatalog::Look drill() {
  Builder b{SpawnFrame(kDrillTurn)};
  b.add(P::Cylinder, palette::kDrill, {0.9f, 1.4f, 0.9f}, {}, kAlongZ);
  for (float z : {-0.55f, 0.35f}) {
    b.add(P::Cylinder, palette::kEnemyDark, {0.96f, 0.12f, 0.96f}, {0.0f, 0.0f, z}, kAlongZ);
  }
  // The cone is 1.1 long and centred at -1.25, so its base lies at -0.7, exactly where the 1.4
  // long body ends. Changing either length means moving the cone.
  b.add(P::Cone, palette::kGunMetal, {0.86f, 1.1f, 0.86f}, {0.0f, 0.0f, -1.25f}, kTipDownTrack);
  b.add(P::Cone, palette::kEnemy, {0.62f, 0.8f, 0.62f}, {0.0f, 0.0f, -1.35f}, kTipDownTrack);
  b.add(P::Sphere, palette::kGlass, {0.42f, 0.3f, 0.55f}, {0.0f, 0.4f, -0.15f});
  b.add(P::Box, palette::kEnemyDark, {1.5f, 0.1f, 0.5f}, {0.0f, 0.0f, 0.5f});
  b.add(P::Box, palette::kEnemyDark, {0.1f, 1.1f, 0.45f}, {0.0f, 0.0f, 0.55f});
  return b.shadow(0.6f, 1.3f).done();
}

// One look holds a whole flight of three, a leader in front and two behind at the sides, seven
// parts each. They share a single shadow, sized for the group: the outer wing tips reach 1.1 +
// 0.65 = 1.75.
ModelCatalog::Look planes() {
  Builder b{SpawnFrame(kPlaneTurn)};
  for (const Vector3& at :
       {Vector3(0.0f, 0.0f, -0.6f), Vector3(-1.1f, 0.0f, 0.5f), Vector3(1.1f, 0.0f, 0.5f)}) {
    b.add(P::Cylinder, palette::kPlane, {0.34f, 1.25f, 0.34f}, at, kAlongZ);
    b.add(P::Cone, palette::kEnemyDark, {0.34f, 0.3f, 0.34f}, at + Vector3(0.0f, 0.0f, -0.76f),
          kTipDownTrack);
    b.add(P::Box, palette::kPlaneWing, {1.3f, 0.06f, 0.38f}, at + Vector3(0.0f, 0.0f, -0.05f));
    b.add(P::Box, palette::kPlaneWing, {0.55f, 0.05f, 0.2f}, at + Vector3(0.0f, 0.02f, 0.55f));
    b.add(P::Box, palette::kPlane, {0.05f, 0.3f, 0.24f}, at + Vector3(0.0f, 0.16f, 0.55f));
    b.add(P::Sphere, palette::kGlass, {0.2f, 0.18f, 0.34f}, at + Vector3(0.0f, 0.16f, -0.2f));
    // The propeller bar lies across the tip of the nose, which ends at 0.76 + 0.15 = 0.91 ahead of
    // the plane's centre.
    b.add(P::Box, palette::kGunMetal, {0.7f, 0.04f, 0.06f}, at + Vector3(0.0f, 0.0f, -0.93f));
  }
  return b.shadow(1.7f, 1.3f).done();
}

ModelCatalog::Look log() {
  Builder b{SpawnFrame(kLogTurn)};
  b.add(P::Cylinder, palette::kLog, {1.0f, 4.2f, 1.0f}, {}, kAlongX);
  for (float x : {-2.12f, 2.12f}) {
    b.add(P::Cylinder, palette::kLogEnd, {0.9f, 0.06f, 0.9f}, {x, 0.0f, 0.0f}, kAlongX);
    // The heart disc is 0.08 thick against the end cap's 0.06 at the same centre, so it stands
    // 0.01 proud and stays visible.
    b.add(P::Cylinder, palette::kTrunk, {0.4f, 0.08f, 0.4f}, {x, 0.0f, 0.0f}, kAlongX);
  }
  // Branch stubs turn with the roll, so the roll shows.
  b.add(P::Cylinder, palette::kTrunk, {0.22f, 0.45f, 0.22f}, {-0.9f, 0.55f, 0.0f});
  // Sticks out a quarter turn round the trunk from the first stub, so the two do not point the
  // same way at any moment of the roll.
  b.add(P::Cylinder, palette::kTrunk, {0.2f, 0.4f, 0.2f}, {1.0f, 0.0f, 0.55f}, kAlongZ);
  return b.shadow(2.2f, 0.6f).done();
}

// A wide body between two engine pods at x -3 and 3, with glow at their back (+z) and noses and
// guns towards -z. The pods reach 3.65 to each side, which the 3.8 shadow covers.
ModelCatalog::Look boss() {
  Builder b{SpawnFrame(kBossTurn)};
  b.add(P::Box, palette::kBoss, {5.0f, 1.2f, 2.4f});
  for (float x : {-3.0f, 3.0f}) {
    b.add(P::Cylinder, palette::kBoss, {1.3f, 2.8f, 1.3f}, {x, 0.0f, 0.0f}, kAlongZ);
    b.add(P::Cylinder, palette::kGlow, {0.8f, 0.2f, 0.8f}, {x, 0.0f, 1.42f}, kAlongZ);
    b.add(P::Cone, palette::kEnemyDark, {1.3f, 0.7f, 1.3f}, {x, 0.0f, -1.75f}, kTipDownTrack);
  }
  b.add(P::Box, palette::kEnemyDark, {7.2f, 0.25f, 1.3f}, {0.0f, 0.0f, 0.6f});
  b.add(P::Sphere, palette::kEnemy, {1.6f, 1.1f, 1.6f}, {0.0f, 0.85f, 0.25f});
  b.add(P::Sphere, palette::kGlass, {0.9f, 0.5f, 0.6f}, {0.0f, 1.0f, -0.4f});
  for (float x : {-2.3f, -1.2f, 1.2f, 2.4f}) {
    // The barrels run from z -0.9 to -2.2 while the body's front face is at -1.2, so their back
    // ends are sunk in it and no gap shows.
    b.add(P::Cylinder, palette::kGunMetal, {0.34f, 1.3f, 0.34f}, {x, -0.3f, -1.55f}, kAlongZ);
    b.add(P::Cylinder, palette::kEnemyDark, {0.46f, 0.2f, 0.46f}, {x, -0.3f, -2.15f}, kAlongZ);
  }
  return b.shadow(3.8f, 1.7f).done();
}

// Built nose towards +z, unlike the turret, drill, planes and boss, whose fronts are at -z. The
// 1.1 long body ends at 0.55, where the nose cone, 0.5 long and centred at 0.8, begins.
ModelCatalog::Look rocket() {
  Builder b{SpawnFrame()};
  b.add(P::Cylinder, palette::kBoss, {0.42f, 1.1f, 0.42f}, {}, kAlongZ);
  b.add(P::Cone, palette::kEnemy, {0.42f, 0.5f, 0.42f}, {0.0f, 0.0f, 0.8f}, kAlongZ);
  b.add(P::Box, palette::kEnemyDark, {1.0f, 0.07f, 0.3f}, {0.0f, 0.0f, -0.45f});
  b.add(P::Box, palette::kEnemyDark, {0.07f, 1.0f, 0.3f}, {0.0f, 0.0f, -0.45f});
  b.add(P::Cylinder, palette::kGlow, {0.3f, 0.2f, 0.3f}, {0.0f, 0.0f, -0.62f}, kAlongZ);
  return b.shadow(0.35f, 0.7f).done();
}

// Stands on its head with the point up: head from 0 to 0.2, shank from 0.2 to 0.8, then the tip.
// The darker rings are 0.06 wider than the shank, which makes them read as thread.
ModelCatalog::Look screw() {
  Builder b{SpawnFrame()};
  b.add(P::Cylinder, palette::kScrew, {0.8f, 0.2f, 0.8f}, {0.0f, 0.1f, 0.0f});
  b.add(P::Cylinder, palette::kScrew, {0.3f, 0.6f, 0.3f}, {0.0f, 0.5f, 0.0f});
  for (float y : {0.32f, 0.48f, 0.64f}) {
    b.add(P::Cylinder, palette::kScrewDark, {0.36f, 0.05f, 0.36f}, {0.0f, y, 0.0f});
  }
  b.add(P::Cone, palette::kScrewDark, {0.3f, 0.15f, 0.3f}, {0.0f, 0.87f, 0.0f});
  return b.shadow(0.45f, 0.45f).done();
}

ModelCatalog::Look ammo() {
  Builder b{SpawnFrame(kAmmoTurn)};
  b.add(P::Box, palette::kAmmo, {1.0f, 0.5f, 0.7f}, {0.0f, 0.25f, 0.0f});
  b.add(P::Box, palette::kAmmoDark, {1.04f, 0.08f, 0.74f}, {0.0f, 0.46f, 0.0f});
  b.add(P::Box, palette::kAmmoDark, {0.08f, 0.52f, 0.74f}, {0.0f, 0.25f, 0.0f});
  for (float x : {-0.3f, 0.0f, 0.3f}) {
    // Rounds stand on the lid: the box ends at 0.5, each case runs from there to 0.9, and its tip
    // is centred at 0.98 to continue from that height.
    b.add(P::Cylinder, palette::kPlayerShot, {0.18f, 0.4f, 0.18f}, {x, 0.7f, 0.0f});
    b.add(P::Cone, palette::kScrewDark, {0.18f, 0.16f, 0.18f}, {x, 0.98f, 0.0f});
  }
  return b.shadow(0.6f, 0.45f).done();
}

ModelCatalog::Look health() {
  Builder b{SpawnFrame()};
  b.add(P::Box, palette::kHealth, {0.9f, 0.9f, 0.9f}, {0.0f, 0.45f, 0.0f});
  b.add(P::Box, palette::kHealthCross, {0.7f, 0.2f, 0.2f}, {0.0f, 0.95f, 0.0f});
  b.add(P::Box, palette::kHealthCross, {0.2f, 0.2f, 0.7f}, {0.0f, 0.95f, 0.0f});
  // The side cross is only 0.04 deep and centred at -0.46, so it straddles the box face at -0.45
  // and shows 0.03 in front of it. Only the -z side has one.
  b.add(P::Box, palette::kHealthCross, {0.6f, 0.18f, 0.04f}, {0.0f, 0.45f, -0.46f});
  b.add(P::Box, palette::kHealthCross, {0.18f, 0.6f, 0.04f}, {0.0f, 0.45f, -0.46f});
  return b.shadow(0.55f, 0.55f).done();
}

ModelCatalog::Look doubleBullet() {
  Builder b{SpawnFrame()};
  b.add(P::Sphere, palette::kDouble, {0.9f, 0.9f, 0.9f}, {0.0f, 0.6f, 0.0f});
  b.add(P::Cylinder, palette::kDoubleRing, {1.15f, 0.1f, 1.15f}, {0.0f, 0.6f, 0.0f});
  for (float x : {-0.2f, 0.2f}) {
    // Each round starts at 0.85, below the ball's top at 1.05, so it looks set into the ball
    // rather than floating over it.
    b.add(P::Cylinder, palette::kPlayerShot, {0.2f, 0.6f, 0.2f}, {x, 1.15f, 0.0f});
    b.add(P::Cone, palette::kScrewDark, {0.2f, 0.18f, 0.2f}, {x, 1.54f, 0.0f});
  }
  return b.shadow(0.5f, 0.5f).done();
}

ModelCatalog::Look shot(Color core, float width, float length) {
  Builder b{SpawnFrame()};
  b.add(P::Sphere, core, {width, width, length});
  b.add(P::Sphere, Color{core.r, core.g, core.b, 0.35f}, {width * 1.8f, width * 1.8f, length * 1.5f});
  return b.shadow(width * 0.6f, length * 0.6f).done();
}

// Round, unlike the cannon's long shots, with a bright core that reads as dangerous on road and grass.
ModelCatalog::Look enemyShot() {
  Builder b{SpawnFrame()};
  // Raised by 0.1 so that its top, at 0.25, breaks through the sphere around it, which ends at
  // 0.225; centred, it would lie wholly inside.
  b.add(P::Sphere, palette::kEnemyShotCore, {0.3f, 0.3f, 0.3f}, {0.0f, 0.1f, 0.0f});
  b.add(P::Sphere, palette::kEnemyShot, {0.45f, 0.45f, 0.45f});
  b.add(P::Sphere, Color{palette::kEnemyShot.r, palette::kEnemyShot.g, palette::kEnemyShot.b, 0.4f},
        {0.85f, 0.85f, 0.85f});
  return b.shadow(0.27f, 0.27f).done();
}

std::vector<std::pair<std::string, ModelCatalog::Look>> buildLooks() {
  std::vector<std::pair<std::string, ModelCatalog::Look>> all;
  // Enters a look under the plain name and again with "(Clone)" added, because Find compares whole
  // names. The cannon, log and boss are entered under their plain name alone, so a suffixed form
  // of those finds the empty look.
  const auto both = [&all](const std::string& name, const ModelCatalog::Look& look) {
    all.emplace_back(name, look);
    all.emplace_back(name + "(Clone)", look);
  };
  all.emplace_back(object_names::kCannon, cannon());
  both(object_names::kTurret, turret());
  both(object_names::kDrill, drill());
  both(object_names::kPlanes, planes());
  all.emplace_back(object_names::kLog, log());
  all.emplace_back(object_names::kBoss, boss());
  both(object_names::kRocket, rocket());
  both(object_names::kScrew, screw());
  both(object_names::kAmmo, ammo());
  both(object_names::kHealth, health());
  both(object_names::kDoubleShot, doubleBullet());
  both("CanonBullet", shot(palette::kPlayerShot, 0.32f, 0.7f));
  both("CanonBulletE", enemyShot());
  return all;
}

}  // namespace

// The table is built on the first call and kept until the program ends, so references into it stay
// valid and later calls cost nothing more.
const std::vector<std::pair<std::string, ModelCatalog::Look>>& ModelCatalog::All() {
  static const std::vector<std::pair<std::string, Look>> all = buildLooks();
  return all;
}

// Walks the table in order and returns the first exact match. An unknown name gives a look without
// parts rather than an error, so callers always receive a usable reference.
const ModelCatalog::Look& ModelCatalog::Find(const std::string& name) {
  for (const auto& [n, look] : All()) {
    if (n == name) return look;
  }
  // Static because a reference to it is returned; a plain local would be gone by the time the
  // caller read it.
  static const Look none;
  return none;
}
