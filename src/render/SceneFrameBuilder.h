#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include "render/EffectBurst.h"

#include "platform/core/ObjectId.h"
#include "render/Frame.h"
#include "render/MeshInstance.h"
#include "render/UiList.h"

namespace platform {
enum class PrimitiveShape;
class Engine;
class GameObject;
class Image;
class Joystick;
class UiSystem;
struct UiDrawItem;
}  // namespace platform

namespace render {

/// Turns what the engine holds after a frame into a Frame: every enabled camera in its viewport (by
/// depth), the renderers those cameras see as primitives or particle bursts, then the UI (images, bars,
/// texts, pressed buttons, on-screen sticks), the ad banners and interstitial, and the immediate-mode
/// labels on top, unless a canvas sorted over them (a modal menu) is up: then the labels go in just under
/// that canvas. Window size = the engine's screen size; UI rectangles come out top-left based.
class SceneFrameBuilder {
 public:
  /// The texture for an Image's sprite name; 0 draws the image as a plain colour.
  using TextureLookup = std::function<TextureId(const std::string& sprite)>;
  /// How white an object is drawn this frame, 0..1 (a hit flash); called once per drawn object.
  using FlashLookup = std::function<float(const platform::GameObject& object)>;
  /// May change where a camera's view is drawn from (position and rotation in world space, as its
  /// transform gives them), for looks the game's camera itself does not have.
  using ViewLookup =
      std::function<void(const platform::GameObject& camera, glm::vec3& position, glm::quat& rotation)>;

  /// A look drawn in place of every renderer of the objects with its name: parts in the object's own
  /// space, and the soft shadow it casts on the ground.
  struct Model {
    std::vector<MeshInstance> parts;
    /// Half size of the shadow along the world's x and z; 0 for no shadow.
    glm::vec2 shadowRadius{0.0f};
  };

  /// Pixel size of an immediate-mode label whose style leaves the size at 0.
  static constexpr float kDefaultLabelSize = 24.0f;
  /// How far (world units, at burst scale 1) each kind's particles reach, so a renderer's effectRadius
  /// becomes a burst scale.
  static constexpr float kMuzzleReach = 1.5f;
  static constexpr float kScrewSplashReach = 2.0f;
  static constexpr float kBoomReach = 2.0f;

  /// A picture drawn behind a scene's own objects from a view of its own, in place of the scene's first
  /// camera's view (a title's backdrop).
  struct Backdrop {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float farPlane = 400.0f;
    /// The sky overhead; with `horizon`'s alpha above 0 it shades into that colour at eye level.
    glm::vec4 sky{1.0f};
    glm::vec4 horizon{0.0f};
    /// In world space.
    std::vector<MeshInstance> parts;
  };

  /// What the ad slots say, in the player's language; `{seconds}` in `closing` is the time left.
  struct AdWords {
    std::string label = "Ad";
    std::string closing = "Tap to close ({seconds})";
  };

  void setTextureLookup(TextureLookup lookup) { textureLookup_ = std::move(lookup); }
  void setAdWords(AdWords words) { adWords_ = std::move(words); }
  void setFlashLookup(FlashLookup lookup) { flashLookup_ = std::move(lookup); }
  void setViewLookup(ViewLookup lookup) { viewLookup_ = std::move(lookup); }
  /// Objects named `name` draw as `model`. Their own renderers still decide when they are seen. The
  /// model's opaque parts are baked into one mesh here, so each object is one instance to draw.
  void setModel(const std::string& name, Model model);
  void setBackdrop(const std::string& scene, Backdrop backdrop) { backdrops_[scene] = std::move(backdrop); }
  /// Objects named `object` that vanish while seen (picked up) fly as a small disc of `color` to the UI
  /// object named `counter` (a screw to the screw counter).
  void setCollectFlight(const std::string& object, const std::string& counter, const glm::vec4& color) {
    flightObject_ = object;
    flightCounter_ = counter;
    flightColor_ = color;
  }
  /// How long such a flight takes.
  static constexpr float kFlightSeconds = 0.45f;
  /// Height of the ground that shadows fall on.
  void setGroundHeight(float y) noexcept { groundY_ = y; }
  /// The picture fades in from black over this long after each scene load this builder sees (0: none).
  void setFadeSeconds(float seconds) noexcept { fadeSeconds_ = seconds; }
  [[nodiscard]] static Shape shapeOf(platform::PrimitiveShape shape) noexcept;
  /// UI objects with these names, and everything under them, are left out of the picture (a watched
  /// replay's on-screen controls); the game still has them, so touches reach them as before.
  void setHiddenUi(std::vector<std::string> names) { hiddenUi_ = std::move(names); }
  /// Outlines this object's image in the next builds (the keyboard's place in a menu); null for none.
  void setHighlight(const platform::GameObject* object) noexcept { highlight_ = object; }

  /// Replaces the contents of `frame` with the engine's current picture. Call after Engine::Frame.
  void build(platform::Engine& engine, Frame& frame);

  /// Bursts that began since the previous build (a new effect object, or PlayEffect again), in
  /// creation order: cues for sound effects.
  [[nodiscard]] const std::vector<EffectBurst>& startedBursts() const noexcept { return started_; }

  /// The colour a pressed control is drawn in: darker, or lighter when it is already dark.
  [[nodiscard]] static glm::vec4 pressedColor(const glm::vec4& color) noexcept;
  /// The colour of the highlight's outline.
  static constexpr glm::vec4 kHighlightColor{1.0f, 1.0f, 1.0f, 1.0f};

 private:
  struct StickParts {
    const platform::Joystick* stick = nullptr;
    const platform::GameObject* base = nullptr;
    const platform::GameObject* knob = nullptr;
  };

  void addCameras(platform::Engine& engine, Frame& frame);
  void addRenderers(platform::Engine& engine, Frame& frame);
  void addUi(platform::Engine& engine, Frame& frame);
  [[nodiscard]] bool hidden(const platform::GameObject* object) const;
  void addImage(const platform::UiSystem& ui, const platform::UiDrawItem& item, float screenHeight,
                UiList& out);
  void addJoystick(const StickParts& parts, const platform::UiDrawItem& baseItem, float screenHeight,
                   UiList& out) const;
  void addAds(platform::Engine& engine, Frame& frame) const;
  void addGuiLabels(platform::Engine& engine, Frame& frame) const;
  /// A model as it is drawn: its opaque parts as one mesh, the rest (translucent) part by part.
  struct BakedModel {
    std::shared_ptr<const MeshData> mesh;
    std::uint32_t layers = 1;
    std::vector<MeshInstance> loose;
    glm::vec2 shadowRadius{0.0f};
  };

  void addModel(const platform::GameObject& object, const BakedModel& model, float flash, Frame& frame) const;
  void addShadow(const glm::mat4& world, glm::vec2 radius, Frame& frame) const;
  void addFade(platform::Engine& engine, Frame& frame);

  TextureLookup textureLookup_;
  AdWords adWords_;
  const platform::GameObject* highlight_ = nullptr;
  std::vector<std::string> hiddenUi_;
  std::vector<EffectBurst> started_;
  // Start time of each effect renderer seen at the previous build, by object id.
  std::unordered_map<std::uint64_t, float> seenBursts_;
  std::unordered_map<std::uint64_t, float> nextSeen_;
  std::vector<StickParts> sticks_;
  bool guiLabelsAdded_ = false;
  FlashLookup flashLookup_;
  ViewLookup viewLookup_;
  std::unordered_map<std::string, BakedModel> models_;
  std::unordered_map<std::string, Backdrop> backdrops_;
  std::unordered_map<std::uint64_t, bool> modelsDrawn_;
  float groundY_ = 0.0f;
  float fadeSeconds_ = 0.0f;
  struct Flight {
    glm::vec2 from{0.0f};
    double start = 0.0;
  };
  struct Seen {
    platform::ObjectId id;
    glm::vec3 position{0.0f};
  };
  void trackFlights(platform::Engine& engine, const Frame& frame);
  void addFlights(platform::Engine& engine, Frame& frame);

  std::string flightObject_;
  std::string flightCounter_;
  glm::vec4 flightColor_{1.0f};
  std::unordered_map<std::uint64_t, Seen> flightSeen_;
  std::unordered_map<std::uint64_t, Seen> flightSeenNow_;
  std::vector<Flight> flights_;
  glm::vec2 counterAt_{0.0f};
  bool counterFound_ = false;
  int sceneHandle_ = 0;
  double sceneStart_ = 0.0;
};

}  // namespace render
