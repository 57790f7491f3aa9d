/*
 * Sweeps a Destructor over a mix of objects and checks that what it touches is removed, whether or
 * not its collider is a trigger, while only the Ground-tagged one lowers the Creador's counter.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "run/Creador.h"
#include "run/Destructor.h"

using namespace track_test;

namespace {
struct DestructorScene : TrackFixture {};
}  // namespace

TEST_F(DestructorScene, DestructorRemovesEverythingItTouchesAndCountsOnlyTiles) {
  Ref<Rigidbody> body;
  Ref<Creador> creador;
  scene([&] {
    GameObject& limits = engine().CreateObject("Limites");
    body = kinematicBody(limits);
    creador = engine().CreateObject("Creador").AddComponent<Creador>();
    creador->numground = 3;
    box("Destructor", Vector3(0), Vector3(20, 4, 1), true, &limits.transform())
        .AddComponent<Destructor>()
        .creador = creador;
    GameObject& tile = box("Tile", Vector3(0, 0, 2), Vector3(10, 1, 0.2f), true);
    tile.tag = "Ground";
    // Stands far out of reach at 40 and goes only because its parent tile is destroyed.
    box("TileDecor", Vector3(0, 0, 40), Vector3(1), false, &tile.transform());
    box("Enemy", Vector3(3, 0, 2), Vector3(1), true).tag = "Enemy";
    box("Coin", Vector3(-3, 0, 2), Vector3(1), true).tag = "Coin";
    box("Wall", Vector3(6, 0, 2), Vector3(1), false);
    box("Ahead", Vector3(0, 0, 50), Vector3(1), true).tag = "Ground";
  });
  // The box, 1 deep, moves from −0.5..0.5 to 1.5..2.5 and so covers the objects at z = 2, but not
  // Ahead at 50.
  body->MovePosition(Vector3(0, 0, 2));
  driver.step();
  for (const char* gone : {"Tile", "TileDecor", "Enemy", "Coin", "Wall"}) EXPECT_EQ(count(gone), 0u) << gone;
  EXPECT_EQ(count("Ahead"), 1u);
  EXPECT_EQ(creador->numground, 2) << "one tile reached it";
  EXPECT_TRUE(driver.log().lines().empty());
}
