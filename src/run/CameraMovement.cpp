#include "run/CameraMovement.h"

using namespace platform;

void CameraMovement::Start() {
  // Only fetched, never used; kept so a scene without rbCam fails the same way it always has.
  (void)rbCam->gameObject().GetComponent<Rigidbody>();
}

void CameraMovement::FixedUpdate() {
  rbCam->MovePosition(rbCam->position() + Vector3(0.0f, 0.0f, -30.0f));
}
