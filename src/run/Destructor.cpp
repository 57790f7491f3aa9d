/*
 * Destroys each entering object, lowering numground for ground so crear() can spawn again.
 */
#include "run/Destructor.h"

#include "platform/core/Engine.h"

using namespace platform;

void Destructor::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Ground")) creador->numground -= 1;
  Destroy(other.gameObject());
}
