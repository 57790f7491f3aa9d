/*
 * Each builder adds its piece to the one below it: Group makes a child and places it through
 * Place, Panel and Label put a graphic on such a group, and Button and Bar are put together from
 * those. The rectangle is therefore set before the graphic is added. Nothing is remembered between
 * calls; callers go on working with the object or component they get back.
 */
#include "scenes/UiBuilders.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "scenes/Palette.h"

using namespace platform;

UiRect UiRect::At(Vector2 anchor, Vector2 position, Vector2 size) {
  // With both anchors and the pivot on one point, `size` is the real size and `position` runs from
  // that point. Anchor {0.5, 1} with position {0, -170} puts the top edge 170 units below the
  // parent's top.
  return UiRect{anchor, anchor, anchor, position, size};
}

UiRect UiRect::Fill(float margin) {
  // Between spread anchors the size is added to the parent's, so it must be negative to leave a
  // gap: margin 8 gives -16 each way, 8 on either side of the centred pivot.
  return UiRect{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * margin, -2.0f * margin}};
}

RectTransform& UiBuilders::Place(GameObject& object, const UiRect& rect) {
  auto& r = object.AddComponent<RectTransform>();
  r.set(rect.anchorMin, rect.anchorMax, rect.pivot, rect.position, rect.size);
  return r;
}

GameObject& UiBuilders::Canvas(Engine& engine, const std::string& name, int sortingOrder, Transform* parent) {
  GameObject& o = engine.CreateObject(name, parent);
  o.AddComponent<RectTransform>().stretch();
  auto& canvas = o.AddComponent<platform::Canvas>();
  canvas.sortingOrder = sortingOrder;
  auto& scaler = o.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {kReferenceWidth, kReferenceHeight};
  // Zero follows the width alone: 1080 units always span the screen, and a 20:9 phone gets 2400
  // units of height.
  scaler.matchWidthOrHeight = 0.0f;
  return o;
}

GameObject& UiBuilders::Group(GameObject& parent, const std::string& name, const UiRect& rect) {
  GameObject& o = parent.CreateChild(name);
  Place(o, rect);
  return o;
}

Image& UiBuilders::Panel(GameObject& parent, const std::string& name, const UiRect& rect, Color color,
                         bool raycast) {
  GameObject& o = Group(parent, name, rect);
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = raycast;
  return image;
}

Text& UiBuilders::Label(GameObject& parent, const std::string& name, const UiRect& rect,
                        const std::string& text, int fontSize, TextAnchor alignment, Color color) {
  GameObject& o = Group(parent, name, rect);
  auto& label = o.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.color = color;
  return label;
}

GameObject& UiBuilders::Button(GameObject& parent, const std::string& name, const UiRect& rect,
                               const std::string& caption, int fontSize, ButtonStyle style) {
  // Normal keeps both of these colours; Main and Neutral change only the face, Danger the ink as
  // well.
  Color color = palette::kButton;
  Color ink = palette::kButtonText;
  switch (style) {
    case ButtonStyle::Main:
      color = palette::kButtonMain;
      break;
    case ButtonStyle::Normal:
      break;
    case ButtonStyle::Danger:
      color = palette::kButtonDanger;
      ink = palette::kButtonDangerText;
      break;
    case ButtonStyle::Neutral:
      color = palette::kButtonNeutral;
      break;
  }
  // The corner radius is worked out from `rect.size`, so a button needs a rectangle from At; the
  // sizes Fill gives are zero or negative.
  Image& face = Panel(parent, name, rect, color, true);
  // One corner radius (a fifth of the height), one outline, one shadow for every button.
  face.cornerRadius = std::min(rect.size.x, rect.size.y) * 0.2f;
  face.outlineWidth = 5.0f;
  face.outlineColor = palette::kButtonOutline;
  face.shadowOffset = 10.0f;
  face.bevel = true;
  // The workshop finds its price captions by the name "Text", so renaming this child breaks that
  // lookup.
  Label(face.gameObject(), "Text", UiRect::Fill(8.0f), caption, fontSize, TextAnchor::MiddleCenter, ink);
  return face.gameObject();
}

void UiBuilders::Card(Image& panel, float radius) {
  // No outline: under a see-through face it would tint the whole card.
  panel.cornerRadius = radius;
}

Text& UiBuilders::Outlined(Text& label) {
  label.outlineColor = palette::kTextOutline;
  return label;
}

Image& UiBuilders::Bar(GameObject& parent, const std::string& name, const UiRect& rect, Color fill,
                       float amount) {
  Image& back = Panel(parent, name, rect, palette::kBarBack);
  // The inset of 6 leaves the background showing as a rim around the fill.
  Image& bar = Panel(back.gameObject(), name + "Fill", UiRect::Fill(6.0f), fill);
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.setFillAmount(amount);
  return bar;
}
