#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/input/InputState.h"
#include "platform/input/PointerEvent.h"
#include "platform/math/Math.h"
#include "platform/ui/GuiLabel.h"
#include "platform/ui/UiDrawItem.h"

namespace platform {

class Canvas;
class Engine;
class GameObject;
class PointerInterceptor;

/// Routes the frame's pointer changes to UI controls and keeps what the front end draws.
///
/// A press goes to the topmost raycast target under it: an active object with a RectTransform and a
/// Graphic whose raycastTarget is set, under a root canvas; topmost means the highest canvas sortingOrder,
/// then the latest in draw order (children after parents, later siblings on top). If the hit object holds
/// only UI parts (RectTransform, Graphic, Canvas, CanvasScaler), the press goes up to the nearest parent
/// that holds anything else, so a button's label or a stick's handle presses the button or the stick.
/// Every enabled component of the pressed object gets OnPointerDown; the moves of that finger go to its
/// DragHandlers and its release to OnPointerUp of the SAME object, wherever the finger is then. A pressed
/// object that was removed gets nothing; one that is inactive at that moment gets nothing either. A press
/// and its release fed within one frame both arrive before that frame's Update.
class UiSystem : public EngineModule {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  void onInput() override;
  void onGuiBegin() override;

  /// Every active Image and Text under a root canvas, in draw order (later ones on top).
  [[nodiscard]] std::vector<UiDrawItem> drawList() const;
  /// The object a press at this screen point would reach, or nullptr.
  [[nodiscard]] GameObject* targetAt(Vector2 screenPosition) const;
  /// Held by at least one finger and active.
  [[nodiscard]] bool isPressed(const GameObject& object) const;
  /// Centre of the object's RectTransform in screen pixels; empty without one.
  [[nodiscard]] std::optional<Vector2> screenCenterOf(const GameObject& object) const;

  /// Labels drawn by GUI::Label in this frame's OnGUI pass.
  [[nodiscard]] const std::vector<GuiLabel>& guiLabels() const noexcept { return labels_; }
  /// Called by GUI::Label.
  void addLabel(GuiLabel label) { labels_.push_back(std::move(label)); }

  /// A release on `target` delivered at once, outside the frame's input step, as a finger pressed on it
  /// and let go at `position` would: for a front end that must act before it gets another frame (a
  /// window losing focus). False when the target is not active.
  bool releaseNow(GameObject& target, Vector2 position, int pointerId = -1);

  /// A layer that sees presses before any canvas; nullptr for none.
  void setInterceptor(PointerInterceptor* interceptor) noexcept { interceptor_ = interceptor; }

  /// Called by Canvas as it is attached and detached.
  void addCanvas(Canvas& canvas);
  void removeCanvas(const Canvas& canvas);

 private:
  struct Press {
    Ref<GameObject> target;
    Vector2 pressPosition;
  };

  void pressed(const InputState::PointerChange& change);
  void moved(const InputState::PointerChange& change);
  void released(const InputState::PointerChange& change);
  [[nodiscard]] std::vector<Canvas*> rootCanvases() const;

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  std::map<int, Press> presses_;
  std::vector<GuiLabel> labels_;
  PointerInterceptor* interceptor_ = nullptr;
};

}  // namespace platform
