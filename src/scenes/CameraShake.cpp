#include "scenes/CameraShake.h"

#include "platform/animation/AnimatorControllerBuilder.h"

using namespace platform;

std::shared_ptr<const AnimatorController> CameraShake::Build(const Vector3& rest) {
  AnimatorControllerBuilder b(kName);
  b.Bool("Golpe");
  // Resting holds the camera in place, so the shake always ends exactly where it began.
  b.State("Idle").Loop().Position({{0.0f, rest}});
  // A few decaying jolts, ending where the camera rests.
  b.State("CameraShakeAnim", kLength)
      .Position({{0.0f, rest},
                 {0.04f, rest + Vector3(0.35f, -0.2f, 0.0f)},
                 {0.09f, rest + Vector3(-0.3f, 0.15f, 0.0f)},
                 {0.15f, rest + Vector3(0.2f, 0.1f, 0.0f)},
                 {0.22f, rest + Vector3(-0.1f, -0.05f, 0.0f)},
                 {kLength, rest}});
  b.Transition("Idle", "CameraShakeAnim").If("Golpe").Duration(kFadeIn);
  b.Transition("CameraShakeAnim", "Idle").ExitTime(1.0f);
  return b.Build();
}
