/*
 * Ground entering the volume is remembered in col, and ground leaving it calls crear(), which
 * reads col, so an entry must come before the first exit.
 */
#include "run/Creador.h"

#include "platform/core/Engine.h"
#include "platform/random/Random.h"

using namespace platform;

void Creador::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Ground")) col = other;
}

void Creador::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Ground")) crear();
}

void Creador::crear() {
  if (numground > 2) return;
  const Vector3 newest = col->transform().position();
  const Vector3 position(newest.x, newest.y, newest.z + 63.9f);
  const Quaternion rotation = Euler(0.0f, 90.0f, 0.0f);
  // The upper bound is exclusive: 0 to 3 picks groundLog, 4 to 6 ground, 7 to 9 groundV2.
  const int d = Random::Range(0, 10);
  const PrefabRef& tile = d <= 3 ? groundLog : (d <= 6 ? ground : groundV2);
  Instantiate(tile, position, rotation);
  numground += 1;
}
