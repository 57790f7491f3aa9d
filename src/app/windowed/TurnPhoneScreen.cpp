#include "app/windowed/TurnPhoneScreen.h"

#include <algorithm>
#include <string>

#include "texts/Texts.h"

namespace {

// The page's own colour behind the loading bar, so the two read as one place.
const glm::vec4 kBack{0.094f, 0.188f, 0.416f, 1.0f};
const glm::vec4 kBody{0.86f, 0.89f, 0.95f, 1.0f};
const glm::vec4 kFaded{0.86f, 0.89f, 0.95f, 0.35f};
const glm::vec4 kScreen{0.33f, 0.62f, 0.90f, 1.0f};
const glm::vec4 kDarkScreen{0.05f, 0.09f, 0.20f, 1.0f};
const glm::vec4 kWords{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kDetail{0.82f, 0.86f, 0.95f, 1.0f};

void rect(render::Frame& frame, const glm::vec4& r, const glm::vec4& color, float radius) {
  render::UiRect item;
  item.rect = r;
  item.color = color;
  item.radius = radius;
  frame.ui.add(item);
}

// A phone: its body, its screen inset by a rim.
void phone(render::Frame& frame, const glm::vec4& r, const glm::vec4& body, const glm::vec4& screen) {
  const float rim = std::min(r.z, r.w) * 0.09f;
  rect(frame, r, body, rim * 2.0f);
  rect(frame, {r.x + rim, r.y + rim, r.z - 2.0f * rim, r.w - 2.0f * rim}, screen, rim);
}

// The largest size up to `most` at which `text` fits `width`.
float fitting(const TurnPhoneScreen::Measure& measure, std::string_view text, float most, float width) {
  const float wide = measure(text, most).x;
  return wide <= width || wide <= 0.0f ? most : std::max(1.0f, most * width / wide);
}

void words(render::Frame& frame, std::string_view text, const glm::vec4& r, float size,
           const glm::vec4& color) {
  render::UiText t;
  t.text = text;
  t.rect = r;
  t.pixelSize = size;
  t.color = color;
  frame.ui.add(t);
}

}  // namespace

void TurnPhoneScreen::Build(render::Frame& frame, int width, int height, const Measure& measure) {
  frame.clear();
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  rect(frame, {0.0f, 0.0f, w, h}, kBack, 0.0f);

  // Side by side on a wide surface (the usual case: a phone held sideways), one over the other else.
  const bool side = w > 1.3f * h;
  const glm::vec4 art = side ? glm::vec4(0.0f, 0.0f, w * 0.5f, h) : glm::vec4(0.0f, 0.0f, w, h * 0.5f);
  const glm::vec4 text =
      side ? glm::vec4(w * 0.5f, 0.0f, w * 0.5f, h) : glm::vec4(0.0f, h * 0.5f, w, h * 0.5f);

  // The phone lying down, faded; an arrow; the phone upright, lit.
  const float u = std::min(art.w, art.z / 1.05f);
  const float longSide = 0.46f * u;
  const float shortSide = 0.24f * u;
  const float arrow = 0.16f * u;
  const float gap = 0.05f * u;
  const float across = longSide + gap + arrow + gap + shortSide;
  const float left = art.x + (art.z - across) * 0.5f;
  const float middle = art.y + art.w * 0.5f;
  phone(frame, {left, middle - shortSide * 0.5f, longSide, shortSide}, kFaded, kDarkScreen);
  words(frame, "\u2192", {left + longSide + gap, middle - arrow * 0.5f, arrow, arrow}, arrow, kWords);
  phone(frame, {left + longSide + gap + arrow + gap, middle - longSide * 0.5f, shortSide, longSide}, kBody,
        kScreen);

  const std::string& title = Texts::Get("turn.title");
  const std::string& detail = Texts::Get("turn.detail");
  const float room = text.z * 0.86f;
  const float titleSize = fitting(measure, title, std::min(text.w * 0.16f, h * 0.11f), room);
  const float detailSize = fitting(measure, detail, std::min(text.w * 0.08f, h * 0.055f), room);
  const float centre = text.y + text.w * 0.5f;
  words(frame, title, {text.x, centre - titleSize * 1.25f, text.z, titleSize * 1.2f}, titleSize, kWords);
  words(frame, detail, {text.x, centre + titleSize * 0.15f, text.z, detailSize * 1.4f}, detailSize, kDetail);
}
