/*
 * Builds UI objects from a parent, a name and a UiRect, and hands back the object or component the
 * caller goes on to configure. Panel and Label go through Group, which creates the child and has
 * Place give it its RectTransform; Button and Bar are in turn made from Panel and Label. Nothing
 * is kept between calls, so the scene's object tree is the only state.
 */
#include "scenes/UiBuilders.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "scenes/Palette.h"

using namespace platform;

UiRect UiRect::At(Vector2 anchor, Vector2 position, Vector2 size) {
  return UiRect{anchor, anchor, anchor, position, size};
}

UiRect UiRect::Fill(float margin) {
  // A margin of 8 gives a size of -16 each way, which with the centred pivot takes 8 off each
  // side.
  return UiRect{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * margin, -2.0f * margin}};
}

RectTransform& UiBuilders::Place(GameObject& object, const UiRect& rect) {
  // Adds a RectTransform rather than looking for one, so an object should pass through here once.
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
                               const std::string& caption, int fontSize) {
  Image& face = Panel(parent, name, rect, palette::kButton, true);
  // The workshop finds this child by the name "Text" to use it as the price label, so the name
  // must stay.
  Label(face.gameObject(), "Text", UiRect::Fill(8.0f), caption, fontSize, TextAnchor::MiddleCenter,
        palette::kButtonText);
  return face.gameObject();
}

Image& UiBuilders::Bar(GameObject& parent, const std::string& name, const UiRect& rect, Color fill,
                       float amount) {
  Image& back = Panel(parent, name, rect, palette::kBarBack);
  // The inset of 6 leaves a rim of the background showing: a 560 x 56 bar holds a fill of 548 x
  // 44.
  Image& bar = Panel(back.gameObject(), name + "Fill", UiRect::Fill(6.0f), fill);
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.setFillAmount(amount);
  return bar;
}
