#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnchor.h"

/// How a button ranks on its screen: the main action, an ordinary one, one that throws something away,
/// the safe answer or a way back.
enum class ButtonStyle : std::uint8_t { Main, Normal, Danger, Neutral };

/// Where a UI object sits in its parent: anchored at one point of the parent (0..1 each way) with its
/// pivot at the same point, moved by `position` canvas units, of `size`; or stretched over the parent.
struct UiRect {
  platform::Vector2 anchorMin{0.5f, 0.5f};
  platform::Vector2 anchorMax{0.5f, 0.5f};
  platform::Vector2 pivot{0.5f, 0.5f};
  platform::Vector2 position{0.0f, 0.0f};
  platform::Vector2 size{100.0f, 100.0f};

  /// Anchored at `anchor` of the parent (pivot there too), moved by `position`, `size` big.
  [[nodiscard]] static UiRect At(platform::Vector2 anchor, platform::Vector2 position,
                                 platform::Vector2 size);
  /// Covers the parent, less `margin` on every side.
  [[nodiscard]] static UiRect Fill(float margin = 0.0f);
};

/// The UI pieces the three scenes share: canvases laid out for a 1080 x 1920 portrait screen, panels,
/// labels, buttons and bars.
class UiBuilders {
 public:
  /// The layout's reference screen.
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  /// A screen canvas with a scaler that matches the screen's width (taller phones get more room above
  /// and below).
  static platform::GameObject& Canvas(platform::Engine& engine, const std::string& name, int sortingOrder = 0,
                                      platform::Transform* parent = nullptr);
  /// An empty UI object that only lays out its children.
  static platform::GameObject& Group(platform::GameObject& parent, const std::string& name,
                                     const UiRect& rect);
  /// A plain coloured rectangle. `raycast` false lets presses through.
  static platform::Image& Panel(platform::GameObject& parent, const std::string& name, const UiRect& rect,
                                platform::Color color, bool raycast = false);
  static platform::Text& Label(platform::GameObject& parent, const std::string& name, const UiRect& rect,
                               const std::string& text, int fontSize,
                               platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter,
                               platform::Color color = platform::Color::white());
  /// A pressable rectangle with a caption child named "Text"; add the button's own component to it. Its
  /// style gives its colours; every button has the same rounded corners, outline and shadow.
  static platform::GameObject& Button(platform::GameObject& parent, const std::string& name,
                                      const UiRect& rect, const std::string& caption, int fontSize = 64,
                                      ButtonStyle style = ButtonStyle::Normal);
  /// Frames a panel as a card: rounded corners.
  static void Card(platform::Image& panel, float radius = 28.0f);
  /// Rings a label's letters so it holds over the 3D scene.
  static platform::Text& Outlined(platform::Text& label);
  /// A bar: a background named `name` with a child "<name>Fill" that fills from the left; returns the fill.
  static platform::Image& Bar(platform::GameObject& parent, const std::string& name, const UiRect& rect,
                              platform::Color fill, float amount = 1.0f);

 private:
  static platform::RectTransform& Place(platform::GameObject& object, const UiRect& rect);
};
