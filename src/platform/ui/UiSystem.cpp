/*
 * Turns pointer changes into press, drag and release callbacks, and flattens the canvas trees into
 * one ordered list that serves both drawing and hit testing. A press picks its target by searching
 * that list from the top, then records it in presses_ under the pointer id. Later moves and the
 * release of that pointer follow the record and never hit-test again. Callbacks go through
 * deliver(), which guards each call and stops once the object is inactive.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerInterceptor.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

bool isUiPart(const Component& c) {
  return c.as<RectTransform>() || c.as<Graphic>() || c.as<Canvas>() || c.as<CanvasScaler>();
}

// Disabled components count as well, and an object with an empty component list gives true, so its
// press moves on to the parent.
bool holdsOnlyUiParts(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (!isUiPart(*c)) return false;
  }
  return true;
}

// A purely visual object passes its press to the nearest parent with behaviour of its own.
GameObject* pressTargetFor(GameObject& hit) {
  for (Transform* t = &hit.transform(); t; t = t->parent()) {
    if (!holdsOnlyUiParts(t->gameObject())) return &t->gameObject();
  }
  // No ancestor has behaviour either, so the hit object itself is the target and the press is
  // still recorded.
  return &hit;
}

// Parents are appended before their children, which is what puts children on top. An inactive
// object cuts off its whole subtree, while one without a RectTransform adds nothing itself but its
// children are still visited.
void collect(const GameObject& object, int sortingOrder, float scale, std::vector<UiDrawItem>& out) {
  if (!object.activeSelf()) return;
  if (const RectTransform* rt = object.GetComponent<RectTransform>().get()) {
    for (const auto& c : object.components()) {
      if (!c->enabled) continue;
      UiDrawItem item;
      if (const auto* image = c->as<Image>()) {
        item.image = image;
      } else if (const auto* text = c->as<Text>()) {
        item.text = text;
      } else {
        continue;
      }
      item.object = &object;
      item.screenRect = rt->screenRect();
      item.scale = scale;
      item.sortingOrder = sortingOrder;
      out.push_back(item);
    }
  }
  for (const Transform* child : object.transform().children()) {
    collect(child->gameObject(), sortingOrder, scale, out);
  }
}

}  // namespace

void UiSystem::addCanvas(Canvas& canvas) {
  canvases_.push_back(&canvas);
}

void UiSystem::removeCanvas(const Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

// Nested canvases are left out because collect() reaches them through their root; listing them too
// would draw their content twice.
std::vector<Canvas*> UiSystem::rootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_) {
    if (c->enabled && c->gameObject().activeInHierarchy() && c->isRootCanvas()) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    // Equal orders fall back to the object's sequence: (order 5, sequence 1), (0, 7), (0, 3) sort
    // to (0, 3), (0, 7), (5, 1).
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->gameObject().sequence() < b->gameObject().sequence();
  });
  return roots;
}

std::vector<UiDrawItem> UiSystem::drawList() const {
  std::vector<UiDrawItem> out;
  for (const Canvas* canvas : rootCanvases()) {
    collect(canvas->gameObject(), canvas->sortingOrder, canvas->scaleFactor(), out);
  }
  return out;
}

GameObject* UiSystem::targetAt(Vector2 screenPosition) const {
  const std::vector<UiDrawItem> items = drawList();
  // The last item drawn is the topmost, so the first match from the back wins.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const Graphic* graphic = it->image ? static_cast<const Graphic*>(it->image) : it->text;
    if (!graphic->raycastTarget || !it->screenRect.Contains(screenPosition)) continue;
    // Draw items hold const pointers; the engine gives back the mutable object by id. A failed
    // lookup ends the search instead of trying the item below.
    GameObject* hit = engine_.resolve(it->object->id());
    return hit ? pressTargetFor(*hit) : nullptr;
  }
  return nullptr;
}

bool UiSystem::isPressed(const GameObject& object) const {
  if (!object.activeInHierarchy()) return false;
  // The recorded target may be a parent of the graphic that was hit, so a press on a button's
  // label counts for the button.
  return std::any_of(presses_.begin(), presses_.end(),
                     [&](const auto& entry) { return entry.second.target.get() == &object; });
}

std::optional<Vector2> UiSystem::screenCenterOf(const GameObject& object) const {
  const RectTransform* rt = object.GetComponent<RectTransform>().get();
  if (!rt) return std::nullopt;
  return rt->screenRect().center();
}

void UiSystem::onInput() {
  for (const InputState::PointerChange& change : engine_.input().takePointerChanges()) {
    switch (change.phase) {
      case InputState::PointerPhase::Down:
        pressed(change);
        break;
      case InputState::PointerPhase::Move:
        moved(change);
        break;
      case InputState::PointerPhase::Up:
        released(change);
        break;
    }
  }
}

void UiSystem::onGuiBegin() {
  labels_.clear();
}

namespace {

// Calls `hook` on every enabled component of the object while it stays active; each call is guarded.
template <class F>
void deliver(Engine& engine, GameObject& object, F&& hook) {
  const auto& components = object.components();
  // The size is read again on each pass because a hook may add components.
  for (size_t i = 0; i < components.size(); ++i) {
    if (!object.activeInHierarchy()) return;
    Component* c = components[i].get();
    if (!c->enabled) continue;
    engine.callGuarded([&] { hook(*c); });
  }
}

}  // namespace

void UiSystem::pressed(const InputState::PointerChange& change) {
  // A second press of the same finger without a release in between: close the first one properly.
  if (presses_.count(change.pointerId))
    released({change.pointerId, InputState::PointerPhase::Up, change.position});

  PointerEvent event{change.pointerId, change.position, change.position};
  // A swallowed press leaves no record, so this pointer's later moves and release are ignored too.
  if (interceptor_ && interceptor_->interceptPress(event)) return;
  GameObject* target = targetAt(change.position);
  if (!target) return;
  // Recorded before delivery, so isPressed() already holds inside OnPointerDown.
  presses_[change.pointerId] = Press{Ref<GameObject>(target), change.position};
  deliver(engine_, *target, [&](Component& c) {
    PointerEvent e = event;
    c.OnPointerDown(e);
  });
}

void UiSystem::moved(const InputState::PointerChange& change) {
  auto it = presses_.find(change.pointerId);
  if (it == presses_.end()) return;
  GameObject* target = it->second.target.get();
  if (!target) return;
  // The press position stays the starting point: pressed at (100, 50) and moved to (130, 50), the
  // event carries both.
  const PointerEvent event{change.pointerId, change.position, it->second.pressPosition};
  deliver(engine_, *target, [&](Component& c) {
    if (auto* drag = c.as<DragHandler>()) {
      PointerEvent e = event;
      drag->OnDrag(e);
    }
  });
}

void UiSystem::released(const InputState::PointerChange& change) {
  auto it = presses_.find(change.pointerId);
  if (it == presses_.end()) return;
  // Copied and erased before the handlers run, so during OnPointerUp this finger no longer counts
  // in isPressed(); another finger on the object still does.
  const Press press = it->second;
  presses_.erase(it);
  GameObject* target = press.target.get();
  if (!target) return;
  const PointerEvent event{change.pointerId, change.position, press.pressPosition};
  deliver(engine_, *target, [&](Component& c) {
    PointerEvent e = event;
    c.OnPointerUp(e);
  });
}

// Works without presses_: no record is needed or removed. True means the target was active at the
// start, not that a component reacted.
bool UiSystem::releaseNow(GameObject& target, Vector2 position, int pointerId) {
  if (!target.activeInHierarchy()) return false;
  const PointerEvent event{pointerId, position, position};
  deliver(engine_, target, [&](Component& c) {
    PointerEvent e = event;
    c.OnPointerUp(e);
  });
  return true;
}

}  // namespace platform
