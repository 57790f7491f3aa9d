#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/math/Rect.h"

namespace platform {

class Canvas;

/// Layout of a UI object inside its parent's rectangle, in canvas units. The object's Transform still
/// gives the hierarchy; its position, rotation and scale are not used for layout.
class RectTransform : public Component {
 public:
  /// Corners of the anchor box as fractions of the parent rectangle (0,0 = bottom-left).
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  /// The point the rectangle is placed by, as a fraction of its own size (0.5,0.5 = centre).
  Vector2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchor reference point, in canvas units.
  Vector2 anchoredPosition{0.0f, 0.0f};
  /// Size added to the anchor box's size, in canvas units (the plain size when both anchors coincide).
  Vector2 sizeDelta{100.0f, 100.0f};

  /// The rectangle relative to the pivot, in canvas units.
  [[nodiscard]] Rect rect() const;
  /// The rectangle in screen pixels (origin bottom-left, y up), through the parent chain up to the root
  /// canvas and its scale factor.
  [[nodiscard]] Rect screenRect() const;
  /// The pivot point in screen pixels (z = 0).
  [[nodiscard]] Vector3 position() const;
  /// The root canvas's scale factor (canvas units to pixels); 1 outside a canvas.
  [[nodiscard]] float canvasScale() const;

  /// Builder helper: anchors, pivot, position and size in one call.
  RectTransform& set(Vector2 anchorMinValue, Vector2 anchorMaxValue, Vector2 pivotValue,
                     Vector2 anchoredPositionValue, Vector2 sizeDeltaValue);
  /// Builder helper: anchors stretched over the whole parent with no margins.
  RectTransform& stretch();

 private:
  /// The rectangle in canvas units, origin at the screen's bottom-left.
  [[nodiscard]] Rect canvasRect() const;

  // Where this rectangle sits in the tree: kept until an object is re-parented or a component comes or
  // goes (Engine::structureVersion).
  struct Links {
    const Canvas* rootCanvas = nullptr;
    const RectTransform* parentRect = nullptr;
    bool ownRootCanvas = false;
  };
  [[nodiscard]] const Links& links() const;
  // The layout's inputs at the last answer; the same inputs give the same rectangle.
  struct Layout {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect parent;
  };

  mutable Links links_{};
  mutable std::uint64_t linksVersion_ = 0;
  mutable Layout lastLayout_{};
  mutable Rect lastRect_{};
  mutable bool lastValid_ = false;
};

}  // namespace platform
