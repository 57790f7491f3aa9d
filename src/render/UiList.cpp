/*
 * Records UI items as a flat list of commands that keeps the order they were added in. Label
 * characters go into one shared string and are referred to by offset and length, so the string may
 * reallocate without breaking earlier items. A button is not stored as such but split into a rect
 * and a label.
 */
#include "render/UiList.h"

#include <glm/geometric.hpp>

namespace render {

void UiList::add(const UiRect& rect) {
  commands_.emplace_back(rect);
}

void UiList::add(const UiBar& bar) {
  commands_.emplace_back(bar);
}

void UiList::add(const UiText& text) {
  TextItem item;
  item.offset = textPool_.size();
  item.length = text.text.size();
  item.rect = text.rect;
  item.pixelSize = text.pixelSize;
  item.color = text.color;
  item.align = text.align;
  item.valign = text.valign;
  textPool_.append(text.text);
  commands_.emplace_back(item);
}

void UiList::add(const UiCircle& circle) {
  commands_.emplace_back(circle);
}

void UiList::add(const UiButton& button) {
  UiRect face;
  face.rect = button.rect;
  face.color = button.pressed ? button.pressedColor : button.color;
  face.texture = button.texture;
  add(face);
  if (!button.label.empty()) {
    UiText label;
    label.text = button.label;
    label.rect = button.rect;
    label.pixelSize = button.labelSize;
    label.color = button.labelColor;
    add(label);
  }
}

void UiList::add(const UiJoystick& joystick) {
  UiJoystick stick = joystick;
  const float length = glm::length(stick.axes);
  // An axes value of (1, 1) has length 1.41 and becomes about (0.71, 0.71); a shorter one keeps
  // its length.
  if (length > 1.0f) stick.axes /= length;
  commands_.emplace_back(stick);
}

void UiList::clear() {
  commands_.clear();
  textPool_.clear();
}

std::string_view UiList::text(const TextItem& item) const {
  // Subtracting after the offset check avoids the wrap-around that offset + length could have.
  if (item.offset > textPool_.size() || item.length > textPool_.size() - item.offset) return {};
  return std::string_view(textPool_).substr(item.offset, item.length);
}

}  // namespace render
