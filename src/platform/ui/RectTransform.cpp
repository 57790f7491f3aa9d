/*
 * Resolves a rectangle from its anchors, pivot and offsets by asking the parent chain for its
 * rectangles first, up to the root canvas, which is the whole screen. The work is done in canvas
 * units and multiplied by the canvas scale only for screen results. Two caches keep this cheap:
 * tree links, renewed when the engine's structure version changes, and the last layout, reused
 * while its inputs are the same.
 */
#include "platform/ui/RectTransform.h"

#include <cstring>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

// The topmost canvas on the object or above it.
const Canvas* rootCanvasOf(const GameObject& object) {
  const Canvas* found = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    // Keeps overwriting the result on the way up, so the last canvas met wins.
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>().get()) found = c;
  }
  return found;
}

// The nearest ancestor that has a RectTransform; objects without one in between are skipped and do
// not break the layout chain.
const RectTransform* parentRectOf(const GameObject& object) {
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
    if (const RectTransform* r = t->gameObject().GetComponent<RectTransform>().get()) return r;
  }
  return nullptr;
}

}  // namespace

const RectTransform::Links& RectTransform::links() const {
  const std::uint64_t version = gameObject().engine().structureVersion();
  // The links are raw pointers, so they must be looked up again after a structure change before
  // anything follows them.
  if (linksVersion_ != version) {
    links_.rootCanvas = rootCanvasOf(gameObject());
    links_.parentRect = parentRectOf(gameObject());
    const Canvas* own = gameObject().GetComponent<Canvas>().get();
    links_.ownRootCanvas = own && own->isRootCanvas();
    linksVersion_ = version;
  }
  return links_;
}

float RectTransform::canvasScale() const {
  const Canvas* root = links().rootCanvas;
  return root ? root->scaleFactor() : 1.0f;
}

Rect RectTransform::canvasRect() const {
  const EngineSettings& screen = gameObject().engine().settings();
  const float scale = canvasScale();
  const Rect screenInCanvasUnits{0.0f, 0.0f, static_cast<float>(screen.screenWidth) / scale,
                                 static_cast<float>(screen.screenHeight) / scale};
  const Links& l = links();
  // A root canvas ignores its own anchors, offsets and size.
  if (l.ownRootCanvas) return screenInCanvasUnits;

  // The parent is asked on every call, even when this layout is cached: its rectangle is part of
  // the cache key, so a change higher up reaches this one without any notification.
  const Rect p = l.parentRect ? l.parentRect->canvasRect() : screenInCanvasUnits;
  const Layout in{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, p};
  // The flag is needed because a zeroed key could equal a real all-zero layout before anything has
  // been computed.
  if (lastValid_ && std::memcmp(&in, &lastLayout_, sizeof in) == 0) return lastRect_;
  const Vector2 pMin{p.x, p.y};
  const Vector2 pSize{p.width, p.height};
  // With an 800x600 parent at the origin and the default fields, both box corners are (400, 300),
  // the size is 100x100, the pivot lands on (400, 300) and the minimum corner is (350, 250).
  const Vector2 boxMin = pMin + pSize * anchorMin;
  const Vector2 boxMax = pMin + pSize * anchorMax;
  const Vector2 size = boxMax - boxMin + sizeDelta;
  const Vector2 pivotAt = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  const Vector2 min = pivotAt - size * pivot;
  lastLayout_ = in;
  lastRect_ = Rect{min.x, min.y, size.x, size.y};
  lastValid_ = true;
  return lastRect_;
}

Rect RectTransform::rect() const {
  const Rect r = canvasRect();
  // The pivot is the origin here, so a width of 100 with pivot 0.5 starts at -50.
  return Rect{-r.width * pivot.x, -r.height * pivot.y, r.width, r.height};
}

Rect RectTransform::screenRect() const {
  const float scale = canvasScale();
  const Rect r = canvasRect();
  return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

Vector3 RectTransform::position() const {
  const Rect r = screenRect();
  return Vector3{r.x + r.width * pivot.x, r.y + r.height * pivot.y, 0.0f};
}

RectTransform& RectTransform::set(Vector2 anchorMinValue, Vector2 anchorMaxValue, Vector2 pivotValue,
                                  Vector2 anchoredPositionValue, Vector2 sizeDeltaValue) {
  anchorMin = anchorMinValue;
  anchorMax = anchorMaxValue;
  pivot = pivotValue;
  anchoredPosition = anchoredPositionValue;
  sizeDelta = sizeDeltaValue;
  return *this;
}

RectTransform& RectTransform::stretch() {
  return set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
}

}  // namespace platform
