#include "menus/FpsViewer.h"

#include <limits>
#include <string>

#include "platform/math/NumberFormat.h"
#include "platform/time/Time.h"
#include "platform/ui/GUI.h"

void FpsViewer::Start() {
  fpsRect = platform::Rect{90.0f, 100.0f, 900.0f, 200.0f};
  style = platform::GUIStyle{};
  style.fontSize = 30;
}

void FpsViewer::OnGUI() {
  const float dt = platform::Time::deltaTime();
  // A frozen frame has no time step: its rate reads as infinite, the way the division gives it.
  const float fps = dt > 0.0f ? 1.0f / dt : std::numeric_limits<float>::infinity();
  platform::GUI::Label(fpsRect, "FPS : " + platform::FormatFloat(fps), style);
}
