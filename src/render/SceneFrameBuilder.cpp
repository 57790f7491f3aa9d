/*
 * Builds one Frame from the engine's state: cameras, then meshes and effect bursts, then a UI list
 * whose later entries are meant to cover earlier ones. build() runs the steps in a fixed order,
 * because several leave members behind that a later step reads, such as the counter's position or
 * the flag that the labels are already in. Other members carry over to the next build: the bursts
 * seen, the collectable objects seen, the running flights and the scene handle. New bursts,
 * vanished objects and scene changes are found by comparing with those, so one builder has to be
 * kept from frame to frame.
 */
#include "render/SceneFrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/ads/AdsSystem.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Renderer.h"
#include "platform/camera/VisibilitySystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "render/MeshBuilder.h"
#include "render/ParticleGenerator.h"

namespace render {
namespace {

constexpr float kPi = 3.14159265358979f;

glm::vec4 toVec4(const platform::Color& c) {
  return {c.r, c.g, c.b, c.a};
}

// Screen rectangles have their origin at the bottom-left; the UI list wants the top-left.
glm::vec4 topLeftRect(const platform::Rect& r, float screenHeight) {
  // r.y + r.height is the top edge measured from the bottom, so on a screen 1080 high a rectangle
  // with y 100 and height 50 gets a top of 930.
  return {r.x, screenHeight - r.y - r.height, r.width, r.height};
}

// The generation is part of the key, so an object that takes over the index of a destroyed one
// with a new generation is not mistaken for it in the maps kept between builds.
std::uint64_t objectKey(const platform::GameObject& object) {
  return (static_cast<std::uint64_t>(object.id().index) << 32) | object.id().generation;
}

}  // namespace

Shape SceneFrameBuilder::shapeOf(platform::PrimitiveShape shape) noexcept {
  switch (shape) {
    case platform::PrimitiveShape::Box:
      return Shape::Box;
    case platform::PrimitiveShape::Sphere:
      return Shape::Sphere;
    case platform::PrimitiveShape::Cylinder:
      return Shape::Cylinder;
    case platform::PrimitiveShape::Cone:
      return Shape::Cone;
    case platform::PrimitiveShape::Plane:
      return Shape::Plane;
  }
  // Reached only by a value outside the enum; the switch has no default, which lets a compiler
  // warn when a new shape is left out.
  return Shape::Box;
}

namespace {

glm::vec4 flashed(const glm::vec4& color, float flash) {
  // Written as a negated comparison so that a NaN flash also leaves the colour as it is. Otherwise
  // each channel covers the fraction f of its way to 1: 0.2 at flash 0.5 becomes 0.6. Alpha is
  // kept.
  if (!(flash > 0.0f)) return color;
  const float f = std::min(flash, 1.0f);
  return {color.r + (1.0f - color.r) * f, color.g + (1.0f - color.g) * f, color.b + (1.0f - color.b) * f,
          color.a};
}

// Returns false for a renderer without an effect and leaves `out` untouched then, so the caller
// has to initialise it.
bool effectKindOf(platform::EffectKind kind, EffectKind& out) {
  switch (kind) {
    case platform::EffectKind::Muzzle:
      out = EffectKind::Muzzle;
      return true;
    case platform::EffectKind::ScrewSplash:
      out = EffectKind::ScrewSplash;
      return true;
    case platform::EffectKind::Boom:
      out = EffectKind::Boom;
      return true;
    case platform::EffectKind::None:
      break;
  }
  return false;
}

float reachOf(EffectKind kind) {
  switch (kind) {
    case EffectKind::Muzzle:
      return SceneFrameBuilder::kMuzzleReach;
    case EffectKind::ScrewSplash:
      return SceneFrameBuilder::kScrewSplashReach;
    case EffectKind::Boom:
      return SceneFrameBuilder::kBoomReach;
  }
  // addRenderers divides by this result, so the fallback is 1 and not 0.
  return 1.0f;
}

// Sets the two directions in separate passes over the same nine anchors. A value outside them
// changes neither output, so callers should pass in usable defaults, as addGuiLabels does with
// left and top.
void alignmentOf(platform::TextAnchor anchor, Align& align, VAlign& valign) {
  using platform::TextAnchor;
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      align = Align::Left;
      break;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      align = Align::Center;
      break;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      align = Align::Right;
      break;
  }
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
      valign = VAlign::Top;
      break;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      valign = VAlign::Middle;
      break;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      valign = VAlign::Bottom;
      break;
  }
}

float luminance(const glm::vec4& c) {
  // The weights add up to 1, so white gives 1 and the result can be held against fixed thresholds;
  // pure green gives 0.7152 but pure blue only 0.0722.
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// A component of none of these types counts as behaviour and stops the search in pressTargetOf. A
// new purely visual component type has to be added here, or presses on its object would no longer
// show on the parent button.
bool isUiPart(const platform::Component& c) {
  return dynamic_cast<const platform::RectTransform*>(&c) || dynamic_cast<const platform::Graphic*>(&c) ||
         dynamic_cast<const platform::Canvas*>(&c) || dynamic_cast<const platform::CanvasScaler*>(&c);
}

// The object a press on `object` reaches: purely visual objects pass presses to the nearest parent with
// behaviour of its own, the same rule the UI system routes presses by.
const platform::GameObject& pressTargetOf(const platform::GameObject& object) {
  // The walk starts at the object itself, and an object with no components passes the press on as
  // well. When nothing up to the root has behaviour, the object stands for itself.
  for (const platform::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    const platform::GameObject& o = t->gameObject();
    const auto& parts = o.components();
    if (!std::all_of(parts.begin(), parts.end(), [](const auto& c) { return isUiPart(*c); })) return o;
  }
  return object;
}

// A framed image: its drop shadow (unless pressed: then the face sinks onto it), its outline, its face
// and, for a raised one, a lighter top. Sizes in canvas units times the canvas scale.
void addFramed(const platform::Image& image, glm::vec4 rect, glm::vec4 color, bool pressed, float scale,
               UiList& out) {
  const float shadow = image.shadowOffset * scale;
  const float radius = image.cornerRadius * scale;
  const float line = image.outlineWidth * scale;
  if (pressed) {
    // The rectangle is top-left based, so adding to y moves it down. Outline and face are both
    // derived from it below and land where the shadow would have been.
    rect.y += shadow;
  } else if (shadow > 0.0f) {
    UiRect s;
    s.rect = rect + glm::vec4(0.0f, shadow, 0.0f, 0.0f);
    s.color = {0.0f, 0.0f, 0.0f, 0.35f * color.a};
    s.radius = radius;
    out.add(s);
  }
  glm::vec4 face = rect;
  if (line > 0.0f && image.outlineColor.a > 0.0f) {
    UiRect o;
    o.rect = rect;
    o.color = {image.outlineColor.r, image.outlineColor.g, image.outlineColor.b,
               image.outlineColor.a * color.a};
    o.radius = radius;
    out.add(o);
    // The face shrinks by the line on all four sides, so a width of 100 with a line of 4 leaves
    // 92. The outline is a full rectangle underneath, which shows just in that margin.
    face = {rect.x + line, rect.y + line, rect.z - 2.0f * line, rect.w - 2.0f * line};
  }
  UiRect f;
  f.rect = face;
  f.color = color;
  // Taking the line off the radius keeps the inner corner concentric with the outer one, so the
  // outline stays equally wide round the bend.
  f.radius = std::max(0.0f, radius - line);
  out.add(f);
  if (image.bevel && !pressed) {
    UiRect top;
    // A face 100 high gets an inset of 8 and a highlight 42 high; below a height of 25 the minimum
    // inset of 2 takes over.
    const float inset = std::max(2.0f, face.w * 0.08f);
    top.rect = {face.x + inset, face.y + inset * 0.6f, face.z - 2.0f * inset, face.w * 0.42f};
    top.color = {1.0f, 1.0f, 1.0f, 0.22f * color.a};
    top.radius = std::max(0.0f, f.radius - inset);
    out.add(top);
  }
}

// A frame just inside the rectangle, thick enough to see on a phone-sized button.
void addOutline(const glm::vec4& r, UiList& out) {
  const float t = std::max(3.0f, std::min(r.z, r.w) * 0.07f);
  // The two side strips start t below the top and are 2t shorter than the rectangle, so the four
  // strips meet at the corners without overlapping.
  for (const glm::vec4 side :
       {glm::vec4(r.x, r.y, r.z, t), glm::vec4(r.x, r.y + r.w - t, r.z, t),
        glm::vec4(r.x, r.y + t, t, r.w - 2 * t), glm::vec4(r.x + r.z - t, r.y + t, t, r.w - 2 * t)}) {
    UiRect edge;
    edge.rect = side;
    edge.color = SceneFrameBuilder::kHighlightColor;
    out.add(edge);
  }
}

void addLabel(UiList& out, const std::string& text, const glm::vec4& rect, float size, const glm::vec4& color,
              Align align = Align::Center, VAlign valign = VAlign::Middle) {
  UiText t;
  t.text = text;
  t.rect = rect;
  t.pixelSize = size;
  t.color = color;
  t.align = align;
  t.valign = valign;
  out.add(t);
}

}  // namespace

glm::vec4 SceneFrameBuilder::pressedColor(const glm::vec4& color) noexcept {
  // Scaling down a colour that is nearly black would hardly change it, so dark ones go 35% of the
  // way to white instead: black becomes 0.35 grey, while white becomes 0.68 grey.
  if (luminance(color) < 0.2f) {
    return {color.r + (1.0f - color.r) * 0.35f, color.g + (1.0f - color.g) * 0.35f,
            color.b + (1.0f - color.b) * 0.35f, color.a};
  }
  return {color.r * 0.68f, color.g * 0.68f, color.b * 0.68f, color.a};
}

void SceneFrameBuilder::build(platform::Engine& engine, Frame& frame) {
  frame.clear();
  frame.lighting = Lighting{};
  frame.uiWidth = engine.settings().screenWidth;
  frame.uiHeight = engine.settings().screenHeight;
  // Cleared here and filled in addRenderers, so startedBursts() holds the cues of the latest build
  // alone and must be read before the next one.
  started_.clear();
  addCameras(engine, frame);
  addRenderers(engine, frame);
  addUi(engine, frame);
  addAds(engine, frame);
  // addUi has already put the labels in if it met a canvas that belongs above them; without this
  // check they would be drawn twice.
  if (!guiLabelsAdded_) addGuiLabels(engine, frame);
  // Needs the cameras and the objects recorded by addRenderers, and must run before addFade, which
  // overwrites the scene handle that this step compares with the current scene.
  trackFlights(engine, frame);
  addFlights(engine, frame);
  // Comes last so that its black cover lies over the whole UI, ads and labels included.
  addFade(engine, frame);
}

void SceneFrameBuilder::addCameras(platform::Engine& engine, Frame& frame) {
  std::vector<const platform::Camera*> cameras;
  for (const platform::Camera* c : engine.module<platform::VisibilitySystem>().cameras()) {
    if (c->hasValidView()) cameras.push_back(c);
  }
  // Lower depths are drawn first. The stable sort keeps cameras of equal depth in the engine's
  // order, so they don't swap places between frames.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const platform::Camera* a, const platform::Camera* b) { return a->depth < b->depth; });
  bool lit = false;
  const auto backdrop = backdrops_.empty() ? backdrops_.end() : backdrops_.find(engine.activeScene().name);
  for (const platform::Camera* c : cameras) {
    CameraView view;
    const platform::Transform& t = c->gameObject().transform();
    view.position = t.position();
    view.rotation = t.rotation();
    // Runs before the backdrop is applied, so for the first camera of a scene with a backdrop the
    // backdrop's position and rotation win over the lookup's.
    if (viewLookup_) viewLookup_(c->gameObject(), view.position, view.rotation);
    view.projection = c->orthographic ? Projection::Orthographic : Projection::Perspective;
    view.fovY = c->fieldOfView;
    view.orthoSize = c->orthographicSize;
    view.nearPlane = c->nearClipPlane;
    view.farPlane = c->farClipPlane;
    view.viewport = {c->rect.x, c->rect.y, c->rect.width, c->rect.height};
    const bool solid = c->clearFlags == platform::CameraClearFlags::SolidColor;
    view.clear = solid ? ClearMode::ColorAndDepth : ClearMode::DepthOnly;
    view.clearColor = toVec4(c->backgroundColor);
    // No camera has been added yet, so this is the one with the lowest depth. It keeps its own
    // viewport, field of view and near plane and takes the rest from the backdrop. The parts are
    // in world space and go in once, as the test fails for later cameras.
    if (backdrop != backdrops_.end() && frame.cameras.empty()) {
      const Backdrop& b = backdrop->second;
      view.position = b.position;
      view.rotation = b.rotation;
      view.projection = Projection::Perspective;
      view.farPlane = b.farPlane;
      view.clear = ClearMode::ColorAndDepth;
      view.clearColor = b.sky;
      view.horizonColor = b.horizon;
      frame.meshes.insert(frame.meshes.end(), b.parts.begin(), b.parts.end());
    }
    frame.cameras.push_back(view);
    if (!lit && solid) {
      // Distant things fade into the first camera's sky, ending at its far plane so nothing pops out.
      lit = true;
      // Under a sky that is its horizon, where the distant ground meets it.
      const glm::vec4 distance = view.hasSky() ? view.horizonColor : view.clearColor;
      frame.lighting.fogColor = {distance.r, distance.g, distance.b};
      if (!c->orthographic) {
        frame.lighting.fogEnd = view.farPlane;
        // With a far plane of 100 the fog starts at 45 and is complete at 100. The view's far
        // plane is used, not the camera's, because a backdrop may have replaced it.
        frame.lighting.fogStart = view.farPlane * 0.45f;
      } else {
        frame.lighting.fog = false;
      }
    }
  }
}

void SceneFrameBuilder::addRenderers(platform::Engine& engine, Frame& frame) {
  nextSeen_.clear();
  modelsDrawn_.clear();
  const float now = static_cast<float>(engine.time().time);
  for (const platform::Renderer* r : engine.module<platform::VisibilitySystem>().renderers()) {
    EffectKind kind = EffectKind::Boom;
    const bool effect = effectKindOf(r->effect(), kind);
    // Hidden from every camera: not drawn, but a burst still counts as started for its sound.
    if (!effect && !r->isVisible()) continue;
    if (!effect) {
      const platform::GameObject& object = r->gameObject();
      const auto model = models_.empty() ? models_.end() : models_.find(object.name);
      if (model != models_.end()) {
        // One model per object, however many renderers it has.
        if (modelsDrawn_.emplace(objectKey(object), true).second) {
          addModel(object, model->second, flashLookup_ ? flashLookup_(object) : 0.0f, frame);
          // Collectable objects are recorded here, so they need a model set for their name and at
          // least one visible renderer. One that was out of sight at the last build is not in the
          // list and starts no flight when it goes.
          if (!flightObject_.empty() && object.name == flightObject_) {
            flightSeenNow_[objectKey(object)] = {object.id(), object.transform().position()};
          }
        }
        continue;
      }
      MeshInstance m;
      m.shape = shapeOf(r->shape());
      m.world = r->localToWorldMatrix();
      m.color = toVec4(r->color);
      if (flashLookup_) m.color = flashed(m.color, flashLookup_(object));
      frame.meshes.push_back(m);
      continue;
    }
    const glm::mat4 world = r->localToWorldMatrix();
    const platform::GameObject& object = r->gameObject();
    // Mixing in the renderer's address keeps two effect renderers on one object apart. The address
    // differs from run to run, which is fine for a lookup key but is why the seed below leaves it
    // out.
    const std::uint64_t key =
        objectKey(object) ^ (reinterpret_cast<std::uintptr_t>(r) * 0x9E3779B97F4A7C15ull);
    EffectBurst burst;
    burst.kind = kind;
    burst.position = glm::vec3(world[3]);
    // The age is negative while the start time still lies ahead; such a burst is kept out of the
    // drawn effects further down.
    burst.age = now - r->effectStartTime;
    // The same object and start give the same particles in every frame of the burst and in every run.
    burst.seed = object.id().index * 2654435761u ^ object.id().generation * 40503u ^
                 static_cast<std::uint32_t>(std::lround(r->effectStartTime * 1000.0f));
    const glm::vec3 forward(world[2]);
    // A matrix scaled to zero has no forward direction, and normalising it would divide by zero,
    // so the burst then points along +z.
    burst.direction = glm::length(forward) > 1e-6f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    const float axisScale =
        std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(forward)});
    // The largest axis scale counts, so a stretched object gets the bigger burst. An effect radius
    // of 3 on an object scaled by 2, with a reach of 2, gives a burst scale of 3.
    burst.scale = r->effectRadius() * axisScale / reachOf(kind);
    nextSeen_[key] = r->effectStartTime;
    const auto seen = seenBursts_.find(key);
    // A burst is new when its renderer was absent from the previous build or its start time has
    // changed, as when the effect is played again on the same object. Exact float comparison works
    // because the stored value is a plain copy.
    if (seen == seenBursts_.end() || seen->second != r->effectStartTime) started_.push_back(burst);
    if (r->isVisible() && burst.age >= 0.0f && burst.age < ParticleGenerator::lifetime(kind)) {
      frame.effects.push_back(burst);
    }
  }
  // This build's start times become the previous ones. Renderers that are gone drop out by
  // themselves, since nextSeen_ was filled from scratch.
  seenBursts_.swap(nextSeen_);
}

void SceneFrameBuilder::setModel(const std::string& name, Model model) {
  BakedModel baked;
  baked.shadowRadius = model.shadowRadius;
  // Parts that draw opaque and on the same layers as the first such part go into the one mesh.
  std::vector<MeshInstance> solid;
  for (MeshInstance& part : model.parts) {
    // A part that brings its own mesh stays loose even when it is opaque; what is baked are the
    // opaque primitives.
    const bool opaque = part.mesh == nullptr && !(part.color.a < 0.999f);
    if (opaque && solid.empty()) baked.layers = part.layers;
    // One instance has one layer mask, so an opaque part on other layers than the first has to
    // remain an instance of its own.
    if (opaque && part.layers == baked.layers) {
      solid.push_back(std::move(part));
    } else {
      baked.loose.push_back(std::move(part));
    }
  }
  if (!solid.empty()) {
    auto mesh = std::make_shared<MeshData>(MeshBuilder::bake(solid));
    if (mesh->indices.empty()) {
      // Too big for one mesh: drawn part by part after all.
      baked.loose.insert(baked.loose.begin(), solid.begin(), solid.end());
    } else {
      baked.mesh = std::move(mesh);
    }
  }
  // Setting a name again replaces its model. Frames built earlier share ownership of the old mesh,
  // so it stays alive for them.
  models_[name] = std::move(baked);
}

void SceneFrameBuilder::addModel(const platform::GameObject& object, const BakedModel& model, float flash,
                                 Frame& frame) const {
  const glm::mat4 world = object.transform().localToWorldMatrix();
  if (model.mesh != nullptr) {
    MeshInstance m;
    m.world = world;
    // The parts' own colours are in the mesh; the instance's pulls them towards white by the flash.
    const float f = flash > 0.0f ? std::min(flash, 1.0f) : 0.0f;
    m.color = {f, f, f, 1.0f};
    m.layers = model.layers;
    m.mesh = model.mesh;
    frame.meshes.push_back(std::move(m));
  }
  for (const MeshInstance& part : model.loose) {
    MeshInstance m = part;
    // The part's matrix applies first and the object's second, so the part moves, turns and scales
    // with the object.
    m.world = world * part.world;
    m.color = flashed(part.color, flash);
    frame.meshes.push_back(m);
  }
  if (model.shadowRadius.x > 0.0f && model.shadowRadius.y > 0.0f) addShadow(world, model.shadowRadius, frame);
}

void SceneFrameBuilder::addShadow(const glm::mat4& world, glm::vec2 radius, Frame& frame) const {
  const glm::vec3 at(world[3]);
  const float height = at.y - groundY_;
  // An object up to half a unit below the ground still gets a shadow, treated as if it stood at
  // height 0; deeper ones get none.
  if (height < -0.5f) return;
  // The shadow lies flat under the object along the world's axes (the game turns things only by quarter
  // turns about the vertical, or rolls them); it spreads and fades as the object rises, which is what
  // tells a plane's height on a phone.
  const float spread = 1.0f + std::max(height, 0.0f) * 0.08f;
  // At a height of 5 the shadow is 1.4 times as wide and has 0.7 of its strength. It stops fading
  // at 0.35, a little below height 11, but goes on spreading.
  const float strength = std::clamp(1.0f - std::max(height, 0.0f) * 0.06f, 0.35f, 1.0f);
  // Two discs, the inner one darker: a soft edge without a texture or a second pass.
  for (const auto& [scale, alpha] : {std::pair{1.0f, 0.16f}, std::pair{0.68f, 0.2f}}) {
    MeshInstance m;
    m.shape = Shape::Disc;
    // The columns scale x and z by the full width, twice the half size, and leave out the object's
    // rotation. The last one puts the disc slightly above the ground, so it does not fight with
    // the ground surface for depth.
    m.world = glm::mat4(glm::vec4(2.0f * radius.x * spread * scale, 0.0f, 0.0f, 0.0f),
                        glm::vec4(0.0f, 1.0f, 0.0f, 0.0f),
                        glm::vec4(0.0f, 0.0f, 2.0f * radius.y * spread * scale, 0.0f),
                        glm::vec4(at.x, groundY_ + 0.03f, at.z, 1.0f));
    m.color = {0.05f, 0.06f, 0.08f, alpha * strength};
    frame.meshes.push_back(m);
  }
}

void SceneFrameBuilder::trackFlights(platform::Engine& engine, const Frame& frame) {
  if (flightObject_.empty()) return;
  const double now = engine.time().realtime;
  // sceneHandle_ still holds the scene of the previous build here. After a change the old scene's
  // objects no longer resolve, and without this reset each of them would look picked up and send
  // off a flight.
  if (engine.activeScene().handle != sceneHandle_) {
    flights_.clear();
    flightSeen_.clear();
  }
  // Gone since the last build while it was in sight: picked up, not scrolled away (that one still exists).
  for (const auto& [key, seen] : flightSeen_) {
    if (flightSeenNow_.count(key) != 0 || engine.resolve(seen.id) != nullptr || frame.cameras.empty())
      continue;
    const CameraView& camera = frame.cameras.front();
    const float width = static_cast<float>(engine.settings().screenWidth);
    const float height = static_cast<float>(engine.settings().screenHeight);
    const float viewWidth = width * camera.viewport.width;
    const float viewHeight = height * camera.viewport.height;
    if (viewWidth <= 0.0f || viewHeight <= 0.0f) continue;
    const glm::vec4 clip = camera.projectionMatrix(viewWidth / viewHeight) * camera.viewMatrix() *
                           glm::vec4(seen.position, 1.0f);
    // A point at or behind the camera has no place on the screen, and dividing by such a w would
    // mirror it or blow up.
    if (clip.w <= 1e-4f) continue;
    const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    // Maps -1..1 into the viewport and turns y over for the UI. On a full 1920 by 1080 view, (0.5,
    // 0.5) lands at x 1440 and y 1080 - 810 = 270.
    const glm::vec2 at(width * camera.viewport.x + (ndc.x * 0.5f + 0.5f) * viewWidth,
                       height - (height * camera.viewport.y + (ndc.y * 0.5f + 0.5f) * viewHeight));
    flights_.push_back({at, now});
  }
  // What was seen in this build becomes the basis for the next one. The other map must be empty
  // before addRenderers fills it again, or vanished objects would still count as seen.
  flightSeen_.swap(flightSeenNow_);
  flightSeenNow_.clear();
}

void SceneFrameBuilder::addFlights(platform::Engine& engine, Frame& frame) {
  const double now = engine.time().realtime;
  std::erase_if(flights_, [now](const Flight& f) { return now - f.start >= kFlightSeconds; });
  // With no counter in this build's UI there is nowhere to fly to, so nothing is drawn, but the
  // flights keep ageing and expire as usual.
  if (flights_.empty() || !counterFound_) return;
  const float size =
      static_cast<float>(std::min(engine.settings().screenWidth, engine.settings().screenHeight));
  for (const Flight& f : flights_) {
    const float t = std::clamp(static_cast<float>(now - f.start) / kFlightSeconds, 0.0f, 1.0f);
    // Quick off the ground, easing into the counter, with a little lift on the way.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    glm::vec2 at = f.from + (counterAt_ - f.from) * eased;
    // y grows downwards, so subtracting lifts the disc. The sine is 0 at both ends, so start and
    // goal stay exact; in the middle the lift is about 65 pixels on a screen whose shorter side is
    // 1080.
    at.y -= std::sin(t * 3.14159265f) * size * 0.06f;
    UiCircle disc;
    disc.center = at;
    disc.radius = size * (0.022f - 0.008f * t);
    disc.color = flightColor_;
    frame.ui.add(disc);
    UiCircle glint = disc;
    glint.radius *= 0.45f;
    glint.center += glm::vec2(-disc.radius * 0.3f, -disc.radius * 0.3f);
    glint.color = {1.0f, 1.0f, 0.9f, 0.9f};
    frame.ui.add(glint);
  }
}

void SceneFrameBuilder::addFade(platform::Engine& engine, Frame& frame) {
  const double now = engine.time().realtime;
  const int scene = engine.activeScene().handle;
  if (scene != sceneHandle_) {
    // The first scene this builder sees comes up as it is (a screenshot builds only its last frame).
    sceneStart_ = sceneHandle_ == 0 ? now - fadeSeconds_ : now;
    sceneHandle_ = scene;
  }
  // Tested after the handle is updated, because trackFlights needs the current handle even when
  // there is no fade.
  if (!(fadeSeconds_ > 0.0f)) return;
  const float t = static_cast<float>(now - sceneStart_) / fadeSeconds_;
  if (t >= 1.0f) return;
  UiRect cover;
  const float width = static_cast<float>(engine.settings().screenWidth);
  const float height = static_cast<float>(engine.settings().screenHeight);
  cover.rect = {0.0f, 0.0f, width, height};
  cover.color = {0.0f, 0.0f, 0.0f, 1.0f - std::max(t, 0.0f)};
  frame.ui.add(cover);
}

void SceneFrameBuilder::addUi(platform::Engine& engine, Frame& frame) {
  platform::UiSystem& ui = engine.module<platform::UiSystem>();
  const float screenHeight = static_cast<float>(engine.settings().screenHeight);
  sticks_.clear();
  for (const platform::Joystick* stick : engine.FindObjectsOfType<platform::Joystick>()) {
    StickParts parts;
    parts.stick = stick;
    // A stick without a background image is drawn in the place of its own object.
    parts.base = stick->background ? &stick->background->gameObject() : &stick->gameObject();
    parts.knob = stick->handle ? &stick->handle->gameObject() : nullptr;
    sticks_.push_back(parts);
  }
  guiLabelsAdded_ = false;
  counterFound_ = false;
  for (const platform::UiDrawItem& item : ui.drawList()) {
    if (!hiddenUi_.empty() && hidden(item.object)) continue;
    // Comes after the hidden test, so a hidden counter is not found and flights towards it are not
    // drawn.
    if (!flightCounter_.empty() && item.object != nullptr && item.object->name == flightCounter_) {
      const glm::vec4 r = topLeftRect(item.screenRect, screenHeight);
      counterAt_ = {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
      counterFound_ = true;
    }
    if (!guiLabelsAdded_ && item.sortingOrder >= platform::Canvas::kOverGuiOrder) {
      // Canvases from here on cover the overlay labels, so they go in first.
      addGuiLabels(engine, frame);
      guiLabelsAdded_ = true;
    }
    if (item.text != nullptr) {
      const platform::Text& text = *item.text;
      if (text.text.empty()) continue;
      UiText t;
      t.text = text.text;
      t.rect = topLeftRect(item.screenRect, screenHeight);
      t.pixelSize = static_cast<float>(text.fontSize) * item.scale;
      t.color = toVec4(text.color);
      alignmentOf(text.alignment, t.align, t.valign);
      // A caption sinks with its pressed button.
      if (const platform::Transform* parent = item.object->transform().parent()) {
        const auto face = parent->gameObject().GetComponent<platform::Image>();
        // Asks for the same press target as addImage does for the button's face, and shifts by the
        // same distance as addFramed, so caption and face move together.
        if (face && face->shadowOffset > 0.0f && ui.isPressed(pressTargetOf(parent->gameObject())))
          t.rect.y += face->shadowOffset * item.scale;
      }
      if (text.outlineColor.a > 0.0f) {
        // Four copies round the letter in the outline's colour, then the letter. The diagonals alone close
        // the ring at these widths, and each copy is another pass over the glyphs' boxes: large outlined
        // titles cost a software rasteriser twice as much with eight.
        UiText ring = t;
        // The outline's alpha is multiplied by the text's, so a caption that fades out takes its
        // outline along.
        ring.color = {text.outlineColor.r, text.outlineColor.g, text.outlineColor.b,
                      text.outlineColor.a * t.color.a};
        // Thin even on a big title: wider, four diagonal copies would show as ghosts beside the letter.
        const float o = std::clamp(std::round(t.pixelSize / 20.0f), 1.0f, 4.0f);
        for (const glm::vec2 d : {glm::vec2(-o, -o), glm::vec2(o, -o), glm::vec2(-o, o), glm::vec2(o, o)}) {
          ring.rect = t.rect + glm::vec4(d, 0.0f, 0.0f);
          frame.ui.add(ring);
        }
      }
      frame.ui.add(t);
      continue;
    }
    addImage(ui, item, screenHeight, frame.ui);
  }
}

bool SceneFrameBuilder::hidden(const platform::GameObject* object) const {
  for (const platform::Transform* t = object ? &object->transform() : nullptr; t != nullptr;
       t = t->parent()) {
    // Names are compared exactly, and a match on a parent hides all that lies below it. A null
    // object has no chain to walk and counts as shown.
    if (std::find(hiddenUi_.begin(), hiddenUi_.end(), t->gameObject().name) != hiddenUi_.end()) return true;
  }
  return false;
}

void SceneFrameBuilder::addImage(const platform::UiSystem& ui, const platform::UiDrawItem& item,
                                 float screenHeight, UiList& out) {
  // A stick's own images give way to the round stick drawn in the place of its base.
  for (const StickParts& parts : sticks_) {
    // The knob is drawn together with the base by addJoystick, so its own image is skipped here.
    if (item.object == parts.knob) return;
    if (item.object == parts.base) {
      addJoystick(parts, item, screenHeight, out);
      return;
    }
  }
  const platform::Image& image = *item.image;
  glm::vec4 color = toVec4(image.color);
  const bool pressed = ui.isPressed(pressTargetOf(*item.object));
  if (pressed) color = pressedColor(color);
  const glm::vec4 rect = topLeftRect(item.screenRect, screenHeight);
  using Fill = platform::Image::FillMethod;
  const bool framed = image.cornerRadius > 0.0f || image.outlineWidth > 0.0f || image.shadowOffset > 0.0f;
  // The frame is for plain images; one with a sprite or a fill method ignores the corner, outline
  // and shadow settings and takes a branch below.
  if (image.fillMethod == Fill::None && image.sprite.empty() && framed) {
    addFramed(image, rect, color, pressed, item.scale, out);
    if (item.object == highlight_) addOutline(rect, out);
    return;
  }
  if (image.fillMethod == Fill::None) {
    UiRect r;
    r.rect = rect;
    r.color = color;
    if (!image.sprite.empty() && textureLookup_) r.texture = textureLookup_(image.sprite);
    out.add(r);
    if (item.object == highlight_) addOutline(rect, out);
    return;
  }
  UiBar bar;
  bar.rect = rect;
  bar.fill = image.fillAmount();
  bar.color = color;
  switch (image.fillMethod) {
    case Fill::Horizontal:
      bar.mode = BarFill::Horizontal;
      bar.reverse = image.fillOrigin == 1;
      break;
    case Fill::Vertical:
      bar.mode = BarFill::Vertical;
      bar.reverse = image.fillOrigin == 1;
      break;
    case Fill::Radial360: {
      bar.mode = BarFill::Radial360;
      bar.reverse = !image.fillClockwise;
      // Origins 0..3 are bottom, right, top, left; the bar measures clockwise from the top.
      const float starts[] = {kPi, kPi * 0.5f, 0.0f, kPi * 1.5f};
      // The clamp keeps an origin outside 0..3 from reading past the table: 7 is taken as 3, the
      // left.
      bar.radialStart = starts[std::clamp(image.fillOrigin, 0, 3)];
      break;
    }
    case Fill::None:
      break;
  }
  out.add(bar);
}

void SceneFrameBuilder::addJoystick(const StickParts& parts, const platform::UiDrawItem& baseItem,
                                    float screenHeight, UiList& out) const {
  const glm::vec4 base = topLeftRect(baseItem.screenRect, screenHeight);
  UiJoystick stick;
  stick.center = {base.x + base.z * 0.5f, base.y + base.w * 0.5f};
  stick.baseRadius = std::min(base.z, base.w) * 0.5f;
  stick.baseColor = toVec4(baseItem.image->color);
  // A fallback for a stick whose knob is missing, inactive or has no RectTransform: a base of
  // radius 100 gets a knob of 45. The knob's own rectangle replaces it otherwise.
  stick.knobRadius = stick.baseRadius * 0.45f;
  if (parts.knob != nullptr && parts.knob->activeInHierarchy()) {
    if (const auto rt = parts.knob->GetComponent<platform::RectTransform>()) {
      const platform::Rect k = rt->screenRect();
      stick.knobRadius = std::min(k.width, k.height) * 0.5f;
    }
    if (const auto knobImage = parts.knob->GetComponent<platform::Image>()) {
      stick.knobColor = toVec4(knobImage->color);
    }
  }
  const float range = std::clamp(parts.stick->handleRange, 0.0f, 1.0f);
  // The range limits how far the knob travels: a full push with a handleRange of 0.5 draws it
  // halfway out.
  stick.axes = parts.stick->Direction() * range;
  out.add(stick);
}

void SceneFrameBuilder::addAds(platform::Engine& engine, Frame& frame) const {
  const platform::AdsSystem* ads = engine.findModule<platform::AdsSystem>();
  if (ads == nullptr) return;
  const float screenHeight = static_cast<float>(engine.settings().screenHeight);
  for (const platform::AdsSystem::BannerDraw& banner : ads->visibleBanners()) {
    // An ad slot: a dark card in a thin light frame, the word for advertisement small at its centre.
    const glm::vec4 r = topLeftRect(banner.screenRect, screenHeight);
    const float line = std::max(1.0f, std::round(r.w * 0.03f));
    UiRect frameRect;
    frameRect.rect = r;
    frameRect.color = {0.85f, 0.87f, 0.92f, 0.9f};
    frame.ui.add(frameRect);
    UiRect card;
    card.rect = {r.x + line, r.y + line, r.z - 2.0f * line, r.w - 2.0f * line};
    card.color = {0.10f, 0.11f, 0.15f, 0.92f};
    frame.ui.add(card);
    addLabel(frame.ui, adWords_.label, r, r.w * 0.34f, {0.85f, 0.87f, 0.92f, 1.0f});
  }
  // Added after the banners so that the card covers them.
  if (const auto card = ads->interstitialCard()) {
    const glm::vec4 r = topLeftRect(card->screenRect, screenHeight);
    UiRect back;
    back.rect = r;
    back.color = {0.07f, 0.08f, 0.12f, 0.97f};
    frame.ui.add(back);
    UiRect panel;
    panel.rect = {r.x + r.z * 0.1f, r.y + r.w * 0.3f, r.z * 0.8f, r.w * 0.3f};
    panel.color = {0.95f, 0.75f, 0.1f, 1.0f};
    frame.ui.add(panel);
    // The size is bound by the panel's height and by its width, so the word also fits a tall,
    // narrow screen.
    addLabel(frame.ui, adWords_.label, panel.rect, std::min(panel.rect.w * 0.3f, panel.rect.z * 0.09f),
             {0.08f, 0.08f, 0.1f, 1});
    // Rounded up, so 2.1 seconds show as 3 and 0 appears only once the time has run out.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, card->remaining)));
    const float small = std::max(14.0f, r.w * 0.025f);
    std::string closing = adWords_.closing;
    // The 9 is the length of the placeholder. Just its first occurrence is replaced, and a text
    // without one is shown as it stands.
    if (const auto at = closing.find("{seconds}"); at != std::string::npos)
      closing.replace(at, 9, std::to_string(seconds));
    addLabel(frame.ui, closing, {r.x, panel.rect.y + panel.rect.w + small, r.z, small * 2.0f}, small,
             {1, 1, 1, 0.85f});
  }
}

void SceneFrameBuilder::addGuiLabels(platform::Engine& engine, Frame& frame) const {
  const platform::UiSystem* ui = engine.findModule<platform::UiSystem>();
  if (ui == nullptr) return;
  for (const platform::GuiLabel& label : ui->guiLabels()) {
    if (label.text.empty()) continue;
    // Used without topLeftRect, since label rectangles are taken as top-left based already.
    const glm::vec4 rect{label.rect.x, label.rect.y, label.rect.width, label.rect.height};
    const float size =
        label.style.fontSize > 0 ? static_cast<float>(label.style.fontSize) : kDefaultLabelSize;
    const glm::vec4 color = toVec4(label.style.textColor);
    Align align = Align::Left;
    VAlign valign = VAlign::Top;
    alignmentOf(label.style.alignment, align, valign);
    // Overlay labels sit on the moving picture, so a soft shadow of the opposite tone keeps them legible.
    const glm::vec4 shadow =
        luminance(color) > 0.5f ? glm::vec4(0, 0, 0, 0.6f * color.a) : glm::vec4(1, 1, 1, 0.6f * color.a);
    const float offset = std::max(1.0f, size / 16.0f);
    // The shadow goes in before the text so that it lies underneath. Its offset is 1.5 pixels at
    // the default size of 24 and at least 1 for small text.
    addLabel(frame.ui, label.text, rect + glm::vec4(offset, offset, 0, 0), size, shadow, align, valign);
    addLabel(frame.ui, label.text, rect, size, color, align, valign);
  }
}

}  // namespace render
