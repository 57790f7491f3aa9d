/*
 * Checks how a running scene is turned into a render frame: meshes, cameras, lighting, effect
 * bursts and the ordered list of UI commands. Apart from the one on pressed colours, the tests
 * load a small scene into a headless engine, let the builder fill a frame and compare the frame's
 * contents with numbers worked out by hand. The fixture owns the driver, the builder and a single
 * frame that successive builds reuse. The builder also remembers things between builds, such as
 * effects already reported, the scene last seen and where objects were drawn, so the order of
 * steps and builds within a test is part of what it checks.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/backend/HeadlessDriver.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Renderer.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerEvent.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "render/MeshBuilder.h"
#include "render/SceneFrameBuilder.h"
#include "render/UiMesher.h"

using namespace platform;
using render::SceneFrameBuilder;

namespace {

constexpr int kFrameWidth = 540;
constexpr int kFrameHeight = 960;

// Takes the press and does nothing with it. Having the handler is what matters: it makes a plain
// image a control that can be held down.
class PressTaker : public Component {
 public:
  void OnPointerDown(PointerEvent&) override {}
};

// Draws through the immediate-mode GUI instead of a canvas. One call gives two text items in the
// frame, a shadow and then the label, so the tests count it twice.
class FpsLabel : public Component {
 public:
  GUIStyle style;
  void Start() override {
    style.fontSize = 30;
    style.textColor = Color::white();
  }
  void OnGUI() override { GUI::Label(Rect{90, 100, 300, 40}, "FPS : 60", style); }
};

// glm stores matrices by column, hence a[c][r]. The EXPECT form goes on after a mismatch, so one
// failure lists all the wrong elements, which helps to tell a wrong translation (column 3) from a
// wrong turn or scale.
void expectMatrixNear(const glm::mat4& a, const glm::mat4& b, float tolerance = 1e-4f) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], tolerance) << "column " << c << " row " << r;
  }
}

void expectVec4Near(const glm::vec4& a, const glm::vec4& b, float tolerance = 1e-4f) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// Picks the commands of one type out of the mixed UI list, keeping their drawing order. The order
// between different types is lost, so a test that cares about a text lying over a rectangle must
// walk the commands itself. The results are copies and outlive the next build.
template <class T>
std::vector<T> commandsOf(const render::Frame& frame) {
  std::vector<T> out;
  for (const auto& c : frame.ui.commands()) {
    if (const T* t = std::get_if<T>(&c)) out.push_back(*t);
  }
  return out;
}

// A text item does not carry its string; the frame's UI list resolves it. The strings are copied
// out here so they stay valid when the frame is built again.
std::vector<std::string> textsOf(const render::Frame& frame) {
  std::vector<std::string> out;
  for (const auto& item : commandsOf<render::UiList::TextItem>(frame)) out.emplace_back(frame.ui.text(item));
  return out;
}

// A camera at the origin looking down +z, as the game's cameras look down the track.
Camera& addCamera(Engine& e, const std::string& name, float depth = 0.0f) {
  auto& object = e.CreateObject(name);
  auto& camera = object.AddComponent<Camera>();
  camera.depth = depth;
  return camera;
}

// The object is always named "Canvas". A scene with several canvases renames the later ones, so
// that they can be told apart by name.
GameObject& addCanvas(Engine& e) {
  auto& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  // Made for 1080 x 1920 and shown at 540 x 960: one canvas unit is half a pixel.
  auto& scaler = canvas.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080, 1920};
  return canvas;
}

// State shared by the helpers below. gtest makes a new fixture for each test, so models, backdrops
// and fades set on the builder do not leak from one test to the next.
struct BuilderFixture : ::testing::Test {
  // The last argument is the length of one step in seconds. Durations in the tests are counted in
  // steps: 5 steps are 0.1 s, 60 steps are 1.2 s.
  HeadlessDriver driver{EngineSettings{"resources", ".", kFrameWidth, kFrameHeight}, 0.02f};
  SceneFrameBuilder builder;
  render::Frame frame;

  // The scene is registered as "S", the name that settings tied to a scene, such as a backdrop,
  // and later reloads must use.
  void load(Engine::SceneBuilder scene) {
    driver.registerScene("S", std::move(scene));
    driver.loadScene("S");
  }
  // Refills the one shared frame and returns a reference to it, so a reference kept from an
  // earlier call shows the new contents after the next one. Values to be compared across builds
  // have to be copied first.
  const render::Frame& build() {
    builder.build(driver.engine(), frame);
    return frame;
  }
  // Dereferences the result at once, so the name must belong to an object the engine can find at
  // that moment.
  GameObject& find(const std::string& name) { return *driver.engine().Find(name); }
};

}  // namespace

// Gives the parent, the child and the mesh offsets different values, so that leaving out one link
// of the chain or applying it in the wrong order moves the result.
TEST_F(BuilderFixture, RendererWorldMatrixColourAndShapeReachTheFrame) {
  load([](Engine& e) {
    addCamera(e, "Camera");
    auto& parent = e.CreateObject("Parent");
    parent.transform().setPosition({1, 2, 10});
    parent.transform().setLocalScale(Vector3(2.0f));
    auto& child = parent.CreateChild("Child");
    child.transform().setLocalPosition({0, 0, 1});
    // The mesh offset lies along y, so this turn about y does not change it and the expected
    // position can be worked out without a rotation.
    child.transform().setLocalEulerAngles({0, 90, 0});
    auto& r = child.AddComponent<Renderer>();
    r.setShape(PrimitiveShape::Cone);
    r.color = {0.2f, 0.4f, 0.6f, 0.5f};
    r.setMeshOffset({0, 0.5f, 0});
    r.setMeshScale({1, 3, 1});
  });
  const render::Frame& f = build();
  ASSERT_EQ(f.meshes.size(), 1u);
  const render::MeshInstance& m = f.meshes[0];
  EXPECT_EQ(m.shape, render::Shape::Cone);
  expectVec4Near(m.color, {0.2f, 0.4f, 0.6f, 0.5f});
  const Renderer& r = *find("Child").GetComponent<Renderer>();
  // The first comparison ties the frame to the engine's own matrix; the fixed numbers after it
  // catch the case where both are wrong in the same way.
  expectMatrixNear(m.world, r.localToWorldMatrix());
  // Parent at (1, 2, 10) scaled 2: the child 2 units further along z, the shape lifted 0.5 * 2.
  expectVec4Near(m.world[3], {1, 3, 12, 1});
  // The cone's height (3, scaled by 2) stands along world y whatever the turn about y.
  EXPECT_NEAR(glm::length(glm::vec3(m.world[1])), 6.0f, 1e-4f);
}

// The loop at the end relies on meshes coming out in the order their objects were created, since
// entry i of the table is compared with mesh i.
TEST_F(BuilderFixture, EveryPrimitiveShapeMapsToTheSameRenderShape) {
  const std::pair<PrimitiveShape, render::Shape> table[] = {
      {PrimitiveShape::Box, render::Shape::Box},           {PrimitiveShape::Sphere, render::Shape::Sphere},
      {PrimitiveShape::Cylinder, render::Shape::Cylinder}, {PrimitiveShape::Cone, render::Shape::Cone},
      {PrimitiveShape::Plane, render::Shape::Plane},
  };
  load([&](Engine& e) {
    addCamera(e, "Camera");
    for (const auto& [shape, expected] : table) {
      auto& o = e.CreateObject("Shape");
      o.transform().setPosition({0, 0, 10});
      o.AddComponent<Renderer>().setShape(shape);
    }
  });
  const render::Frame& f = build();
  ASSERT_EQ(f.meshes.size(), std::size(table));
  for (std::size_t i = 0; i < std::size(table); ++i) EXPECT_EQ(f.meshes[i].shape, table[i].second) << i;
}

// "Top" is created before "Main" but has the greater depth, 5 against -1. Finding Main first
// therefore shows that depth decides, not the order of creation.
TEST_F(BuilderFixture, CamerasDrawByDepthWithTheEngineViewAndADisabledOneDrawsNothing) {
  load([](Engine& e) {
    Camera& top = addCamera(e, "Top", 5.0f);
    top.orthographic = true;
    top.orthographicSize = 20.0f;
    top.rect = {0.5f, 0.0f, 0.5f, 0.25f};
    top.clearFlags = CameraClearFlags::Depth;
    top.gameObject().transform().setPosition({0, 30, 12});
    top.gameObject().transform().setLocalEulerAngles({90, 0, 0});
    Camera& main = addCamera(e, "Main", -1.0f);
    main.fieldOfView = 50.0f;
    main.farClipPlane = 110.0f;
    main.backgroundColor = {0.5f, 0.7f, 0.9f, 1.0f};
    main.gameObject().transform().setPosition({0, 14, -10});
    main.gameObject().transform().setLocalEulerAngles({38, 0, 0});
    addCamera(e, "Off").enabled = false;
  });
  const render::Frame& f = build();
  ASSERT_EQ(f.cameras.size(), 2u);
  const render::CameraView& first = f.cameras[0];
  const render::CameraView& second = f.cameras[1];
  EXPECT_EQ(first.projection, render::Projection::Perspective);
  EXPECT_EQ(first.clear, render::ClearMode::ColorAndDepth);
  expectVec4Near(first.clearColor, {0.5f, 0.7f, 0.9f, 1.0f});
  EXPECT_FLOAT_EQ(first.fovY, 50.0f);
  EXPECT_EQ(second.projection, render::Projection::Orthographic);
  EXPECT_EQ(second.clear, render::ClearMode::DepthOnly);
  EXPECT_FLOAT_EQ(second.orthoSize, 20.0f);
  EXPECT_FLOAT_EQ(second.viewport.x, 0.5f);
  EXPECT_FLOAT_EQ(second.viewport.height, 0.25f);
  // What the renderer draws through is what the engine tested visibility with.
  const Camera& main = *find("Main").GetComponent<Camera>();
  expectMatrixNear(first.viewMatrix(), main.worldToCameraMatrix());
  // The view leaves the aspect ratio to its caller, so the engine camera's own aspect is passed
  // in; any other value would make the two projections differ for no fault of the builder.
  expectMatrixNear(first.projectionMatrix(main.aspect()), main.projectionMatrix());
  // Fog fades into the main camera's sky and ends at its far plane.
  EXPECT_FLOAT_EQ(f.lighting.fogColor.b, 0.9f);
  EXPECT_FLOAT_EQ(f.lighting.fogEnd, 110.0f);
}

// Of three renderers one is in view, one is behind the camera and one is switched off. The count
// of 1 holds only if both reasons for leaving a renderer out are honoured.
TEST_F(BuilderFixture, OnlyRenderersSomeEnabledCameraSeesAreDrawn) {
  load([](Engine& e) {
    addCamera(e, "Camera");
    auto& ahead = e.CreateObject("Ahead");
    ahead.transform().setPosition({0, 0, 10});
    ahead.AddComponent<Renderer>();
    auto& behind = e.CreateObject("Behind");
    behind.transform().setPosition({0, 0, -10});
    behind.AddComponent<Renderer>();
    auto& off = e.CreateObject("Disabled");
    // In the same place as "Ahead", so only the disabled flag can keep this one out of the frame.
    off.transform().setPosition({0, 0, 10});
    off.AddComponent<Renderer>().enabled = false;
  });
  EXPECT_EQ(build().meshes.size(), 1u);

  // This was the scene's sole camera. Without it there is no view left, and the renderer that was
  // drawn a moment ago must go too.
  find("Camera").GetComponent<Camera>()->enabled = false;
  driver.step();
  const render::Frame& f = build();
  EXPECT_TRUE(f.cameras.empty());
  EXPECT_TRUE(f.meshes.empty());
}

// Follows one renderer through a whole effect: start, ageing, end and a second effect. Started
// bursts are listed only in the build that first meets them, so a consumer reading that list
// reacts once per burst and not once per frame.
TEST_F(BuilderFixture, EffectRenderersBecomeBurstsThatAgeAndAreReportedOnceWhenTheyStart) {
  load([](Engine& e) {
    addCamera(e, "Camera");
    auto& boom = e.CreateObject("Boom");
    boom.transform().setPosition({2, 1, 10});
    auto& r = boom.AddComponent<Renderer>();
    r.setEffect(EffectKind::Boom);
    r.setEffectRadius(4.0f);
    r.setMeshOffset({0, 1, 0});
  });
  const Renderer& r = *find("Boom").GetComponent<Renderer>();
  const render::Frame& f = build();
  EXPECT_TRUE(f.meshes.empty());
  ASSERT_EQ(f.effects.size(), 1u);
  // Copied, not referenced: the next build overwrites the frame, and the age and seed are compared
  // with later values below.
  const render::EffectBurst burst = f.effects[0];
  EXPECT_EQ(burst.kind, render::EffectKind::Boom);
  // The object's position (2, 1, 10) plus the mesh offset (0, 1, 0) gives (2, 2, 10).
  expectVec4Near(glm::vec4(burst.position, 1), {2, 2, 10, 1});
  EXPECT_NEAR(burst.age, Time::time() - r.effectStartTime, 1e-5f);
  // The frame carries a scale relative to the reach of an unscaled explosion, so the radius of 4
  // is divided by that reach.
  EXPECT_NEAR(burst.scale, 4.0f / SceneFrameBuilder::kBoomReach, 1e-5f);
  ASSERT_EQ(builder.startedBursts().size(), 1u);

  driver.step(5);
  const render::Frame& later = build();
  ASSERT_EQ(later.effects.size(), 1u);
  EXPECT_NEAR(later.effects[0].age, burst.age + 5 * 0.02f, 1e-4f);
  EXPECT_EQ(later.effects[0].seed, burst.seed) << "a burst keeps its particle pattern while it plays";
  EXPECT_TRUE(builder.startedBursts().empty());

  driver.step(60);  // past the explosion's lifetime: nothing left to draw
  EXPECT_TRUE(build().effects.empty());

  // The same renderer plays again with no step in between. It has to count as a new burst of the
  // new kind, although the builder has already reported one for this object.
  find("Boom").GetComponent<Renderer>()->PlayEffect(EffectKind::ScrewSplash);
  const render::Frame& again = build();
  ASSERT_EQ(again.effects.size(), 1u);
  EXPECT_EQ(again.effects[0].kind, render::EffectKind::ScrewSplash);
  ASSERT_EQ(builder.startedBursts().size(), 1u);
  EXPECT_EQ(builder.startedBursts()[0].kind, render::EffectKind::ScrewSplash);
}

// Canvas coordinates grow upwards from the bottom-left, frame rectangles grow downwards from the
// top-left and name their top edge. With the scale of 0.5 the panel's top is 960 - 30 - 50 = 880.
TEST_F(BuilderFixture, UiRectanglesTurnFromBottomLeftToTopLeftAndTextsScaleWithTheCanvas) {
  load([](Engine& e) {
    GameObject& canvas = addCanvas(e);
    // 200 x 100 canvas units at 40, 60 from the bottom-left: pixels (20, 30) size 100 x 50.
    auto& panel = canvas.CreateChild("Panel");
    panel.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {40, 60}, {200, 100});
    panel.AddComponent<Image>().color = {1, 0, 0, 1};
    auto& label = canvas.CreateChild("Label");
    // Pinned by its top-right corner: 400 x 80 units become 200 x 40 pixels, so the left edge is
    // at 540 - 200 = 340 and the top at 0.
    label.AddComponent<RectTransform>().set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {400, 80});
    auto& text = label.AddComponent<Text>();
    text.text = "Nivel 3";
    text.fontSize = 64;
    // One anchor value holds both directions; the frame splits it into a horizontal Right and a
    // vertical Bottom.
    text.alignment = TextAnchor::LowerRight;
    text.color = {1, 1, 0, 1};
  });
  const render::Frame& f = build();
  const auto rects = commandsOf<render::UiRect>(f);
  ASSERT_EQ(rects.size(), 1u);
  expectVec4Near(rects[0].rect, {20, kFrameHeight - 30 - 50, 100, 50});
  expectVec4Near(rects[0].color, {1, 0, 0, 1});
  const auto texts = commandsOf<render::UiList::TextItem>(f);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(f.ui.text(texts[0]), "Nivel 3");
  expectVec4Near(texts[0].rect, {kFrameWidth - 200, 0, 200, 40});  // top-right corner
  EXPECT_FLOAT_EQ(texts[0].pixelSize, 32.0f);
  EXPECT_EQ(texts[0].align, render::Align::Right);
  EXPECT_EQ(texts[0].valign, render::VAlign::Bottom);
}

TEST_F(BuilderFixture, AnImagesFillReachesItsBarAsItsFillMethodSays) {
  // The first three fields are set on the image, the last three are what the bar in the frame must
  // then hold.
  struct Case {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    render::BarFill mode;
    bool reverse;
    float radialStart;
  };
  const float pi = 3.14159265f;
  // For the straight fills, origin 1 means filling from the far end, hence reverse. For the radial
  // fill the origin picks the start angle, (2 - origin) quarter turns brought into 0 to 2 pi:
  // origin 0 gives pi, 1 gives pi / 2, 2 gives 0 and 3 gives 3 pi / 2. There reverse comes from
  // the direction alone, as origins 1 and 3 show: only the anticlockwise one is reversed.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, true, render::BarFill::Horizontal, false, 0},
      {Image::FillMethod::Horizontal, 1, true, render::BarFill::Horizontal, true, 0},
      {Image::FillMethod::Vertical, 0, true, render::BarFill::Vertical, false, 0},
      {Image::FillMethod::Vertical, 1, true, render::BarFill::Vertical, true, 0},
      {Image::FillMethod::Radial360, 0, true, render::BarFill::Radial360, false, pi},
      {Image::FillMethod::Radial360, 1, false, render::BarFill::Radial360, true, pi * 0.5f},
      {Image::FillMethod::Radial360, 2, true, render::BarFill::Radial360, false, 0},
      {Image::FillMethod::Radial360, 3, true, render::BarFill::Radial360, false, pi * 1.5f},
  };
  load([&](Engine& e) {
    GameObject& canvas = addCanvas(e);
    for (const Case& c : cases) {
      auto& bar = canvas.CreateChild("Bar");
      bar.AddComponent<RectTransform>();
      auto& image = bar.AddComponent<Image>();
      image.fillMethod = c.method;
      image.fillOrigin = c.origin;
      image.fillClockwise = c.clockwise;
      image.setFillAmount(0.3f);
      image.color = {0, 1, 0, 1};
    }
  });
  const auto bars = commandsOf<render::UiBar>(build());
  ASSERT_EQ(bars.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The checks run in a loop over the table; the trace adds the case's index to a failure,
    // including one reported from inside the vector helper.
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_EQ(bars[i].mode, cases[i].mode);
    EXPECT_EQ(bars[i].reverse, cases[i].reverse);
    EXPECT_NEAR(bars[i].radialStart, cases[i].radialStart, 1e-5f);
    EXPECT_FLOAT_EQ(bars[i].fill, 0.3f);
    expectVec4Near(bars[i].color, {0, 1, 0, 1});
    EXPECT_EQ(bars[i].background.a, 0.0f) << "the unfilled part shows what lies under the bar";
  }
}

// The icon has no press handler of its own, so it must take the pressed look from the button it
// sits on. "Other" has the same colour and a handler but is not touched, which shows that the tint
// goes to the held control and not to every control.
TEST_F(BuilderFixture, APressedButtonIsDrawnPressedAlsoThroughItsPurelyVisualFace) {
  load([](Engine& e) {
    GameObject& canvas = addCanvas(e);
    auto& button = canvas.CreateChild("Pausa");
    button.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    button.AddComponent<Image>().color = {0.9f, 0.6f, 0.1f, 1};
    button.AddComponent<PressTaker>();
    auto& face = button.CreateChild("Icon");
    face.AddComponent<RectTransform>().set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    face.AddComponent<Image>().color = {1, 1, 1, 1};
    auto& other = canvas.CreateChild("Other");
    other.AddComponent<RectTransform>().set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 200});
    other.AddComponent<Image>().color = {0.9f, 0.6f, 0.1f, 1};
    other.AddComponent<PressTaker>();
  });
  // Builds the frame anew at each call, so it reflects the latest step. The order is that of
  // drawing: button, icon, other.
  auto colours = [&] {
    std::vector<glm::vec4> out;
    for (const auto& r : commandsOf<render::UiRect>(build())) out.push_back(r.color);
    return out;
  };
  const std::vector<glm::vec4> idle = colours();
  ASSERT_EQ(idle.size(), 3u);

  driver.input().pointerDown(0, {50, 50});  // on the button, off its icon
  driver.step();
  const std::vector<glm::vec4> held = colours();
  ASSERT_EQ(held.size(), 3u);
  expectVec4Near(held[0], SceneFrameBuilder::pressedColor(idle[0]));
  expectVec4Near(held[1], SceneFrameBuilder::pressedColor(idle[1]));
  expectVec4Near(held[2], idle[2]);
  // Needed because the comparisons above use the same function for the expected value: if it
  // returned its input unchanged they would still pass.
  EXPECT_LT(held[0].r, idle[0].r);

  driver.input().pointerUp(0, {50, 50});
  driver.step();
  const std::vector<glm::vec4> released = colours();
  expectVec4Near(released[0], idle[0]);
}

// Darkening alone cannot mark a black control as pressed, and lightening alone cannot mark a white
// one, so the change has to depend on the colour. It is measured as the sum over red, green and
// blue and must exceed 0.2, while alpha stays exactly the same.
TEST_F(BuilderFixture, PressedColoursStayDistinctForLightAndDarkControls) {
  for (const glm::vec4 c :
       {glm::vec4(1, 1, 1, 1), glm::vec4(0.9f, 0.6f, 0.1f, 0.8f), glm::vec4(0, 0, 0, 1)}) {
    const glm::vec4 p = SceneFrameBuilder::pressedColor(c);
    EXPECT_GT(std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b), 0.2f);
    EXPECT_EQ(p.a, c.a);
  }
}

TEST_F(BuilderFixture, AJoystickIsDrawnRoundWithItsKnobFollowingTheFinger) {
  load([](Engine& e) {
    GameObject& canvas = addCanvas(e);
    // 400 x 400 units at the bottom-left corner: pixels 0..200, centre (100, 100), radius 100.
    auto& stickObject = canvas.CreateChild("Joystick");
    stickObject.AddComponent<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
    stickObject.AddComponent<Image>().color = {1, 1, 1, 0.3f};
    auto& stick = stickObject.AddComponent<Joystick>();
    auto& handle = stickObject.CreateChild("Handle");
    // The joystick is told which rectangle is its knob. The frame takes the knob's size and colour
    // from that object: 160 units are 80 pixels across, so the radius is 40.
    stick.handle =
        handle.AddComponent<RectTransform>().set({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {160, 160});
    handle.AddComponent<Image>().color = {1, 1, 1, 0.9f};
  });
  const auto idle = commandsOf<render::UiJoystick>(build());
  ASSERT_EQ(idle.size(), 1u);
  // Looks at the shared frame that the call to build just above has filled; no second build is
  // needed.
  EXPECT_TRUE(commandsOf<render::UiRect>(frame).empty()) << "the stick's square images give way to the stick";
  EXPECT_FLOAT_EQ(idle[0].center.x, 100.0f);
  EXPECT_FLOAT_EQ(idle[0].center.y, kFrameHeight - 100.0f);
  EXPECT_FLOAT_EQ(idle[0].baseRadius, 100.0f);
  EXPECT_FLOAT_EQ(idle[0].baseColor.a, 0.3f);
  EXPECT_FLOAT_EQ(idle[0].knobRadius, 40.0f);
  EXPECT_FLOAT_EQ(idle[0].knobColor.a, 0.9f);
  EXPECT_EQ(idle[0].axes, glm::vec2(0.0f));

  // Pressed at the stick's centre and stepped first, so that the move is measured from a stick
  // already held and at rest.
  driver.input().pointerDown(0, {100, 100});
  driver.step();
  // 50 pixels of a 100 pixel radius give 0.5 on each axis. The length of that, about 0.71, is
  // within the stick's circle, so a limit on its reach cannot alter the result.
  driver.input().pointerMove(0, {150, 100 + 50});  // right and up by half the radius each
  driver.step();
  const auto held = commandsOf<render::UiJoystick>(build());
  ASSERT_EQ(held.size(), 1u);
  EXPECT_NEAR(held[0].axes.x, 0.5f, 1e-3f);
  EXPECT_NEAR(held[0].axes.y, 0.5f, 1e-3f) << "up on the stick is up on the screen";
}

// Checks the layers from bottom to top: the canvas, the banner, the GUI labels and, once it is
// shown, the full-screen card.
TEST_F(BuilderFixture, AdsAndOverlayLabelsDrawOverTheUi) {
  class AdShower : public Component {
   public:
    InterstitialAd card;
    void Start() override {
      card = InterstitialAd("card-unit");
      // The view is a temporary and is gone after this line, yet its banner is expected in later
      // frames: what is on show does not depend on this object staying alive. The card is a member
      // because the test has to show it later.
      BannerView("banner-unit", AdSize::Banner, AdPosition::Top).LoadAd(AdRequest::Builder().Build());
      card.LoadAd(AdRequest::Builder().Build());
    }
  };
  load([](Engine& e) {
    GameObject& canvas = addCanvas(e);
    auto& back = canvas.CreateChild("Back");
    back.AddComponent<RectTransform>().stretch();
    back.AddComponent<Image>().color = {0, 0, 1, 1};
    e.CreateObject("Ads").AddComponent<AdShower>();
    e.CreateObject("Fps").AddComponent<FpsLabel>();
  });
  // Set before the steps below, so that the ads are loaded within them and the test need not wait
  // out a simulated delay.
  driver.engine().module<AdsSystem>().setLoadLatency(0.0f);
  driver.step(3);
  const render::Frame& f = build();
  const auto rects = commandsOf<render::UiRect>(f);
  // In drawing order: the blue background, the banner's frame and the card inside that frame.
  ASSERT_EQ(rects.size(), 3u);
  expectVec4Near(rects[0].color, {0, 0, 1, 1});
  // The banner is an ad slot (a card in a thin frame) centred at the top edge of the window.
  EXPECT_NEAR(rects[1].rect.y, 0.0f, 1e-3f);
  EXPECT_NEAR(rects[1].rect.x + rects[1].rect.z * 0.5f, kFrameWidth * 0.5f, 1e-3f);
  const std::vector<std::string> texts = textsOf(f);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NEAR(rects[2].rect.x + rects[2].rect.z * 0.5f, kFrameWidth * 0.5f, 1e-3f);
  EXPECT_LT(rects[2].rect.z, rects[1].rect.z) << "the card sits inside its frame";
  EXPECT_EQ(texts[0], render::SceneFrameBuilder::AdWords{}.label);
  EXPECT_EQ(texts[1], "FPS : 60");  // its shadow, then the label itself last, on top of everything
  EXPECT_EQ(texts[2], "FPS : 60");
  const auto labels = commandsOf<render::UiList::TextItem>(f);
  // GUI coordinates are already window pixels from the top-left, so rectangle and font size arrive
  // as given. The canvas scale of 0.5 must not touch them.
  expectVec4Near(labels[2].rect, {90, 100, 300, 40});
  EXPECT_FLOAT_EQ(labels[2].pixelSize, 30.0f);
  EXPECT_EQ(labels[2].align, render::Align::Left);
  expectVec4Near(labels[2].color, {1, 1, 1, 1});

  find("Ads").GetComponent<AdShower>()->card.Show();
  driver.step();
  const render::Frame& shown = build();
  const auto cardRects = commandsOf<render::UiRect>(shown);
  // The first three rectangles are those from before; the card's own start at index 3 with one
  // that covers the window.
  ASSERT_GE(cardRects.size(), 4u);
  expectVec4Near(cardRects[3].rect, {0, 0, kFrameWidth, kFrameHeight});
  bool countdown = false;
  // Only the number in brackets is looked for, so the wording around it can change freely. One
  // step after showing, the count still stands at its starting value.
  for (const std::string& t : textsOf(shown)) countdown = countdown || t.find("(5)") != std::string::npos;
  EXPECT_TRUE(countdown) << "the card says how long until it closes by itself";
}

// Sets up three canvases with one GUI label among them, and checks both what is drawn over what
// and which object a press reaches, since the two have to agree.
TEST_F(BuilderFixture, ACanvasSortedOverTheOverlayCoversItsLabelsAndEveryCanvasBelow) {
  load([](Engine& e) {
    GameObject& hud = addCanvas(e);
    auto& button = hud.CreateChild("Button");
    button.AddComponent<RectTransform>().set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto& face = button.AddComponent<Image>();
    face.color = {1, 0, 0, 1};
    face.raycastTarget = true;
    button.AddComponent<PressTaker>();
    // A bar on a canvas of its own above the HUD, as a boss's is.
    GameObject& bar = addCanvas(e);
    bar.name = "BarCanvas";
    bar.GetComponent<Canvas>()->sortingOrder = 1;
    auto& barFace = bar.CreateChild("Bar");
    barFace.AddComponent<RectTransform>().set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {400, 40});
    barFace.AddComponent<Image>().color = {0, 1, 0, 1};
    e.CreateObject("Fps").AddComponent<FpsLabel>();
    // The modal layer, sorted over everything.
    GameObject& modal = addCanvas(e);
    modal.name = "ModalCanvas";
    // At this order a canvas is drawn after the GUI labels; the bar's order of 1 only lifts it
    // over the HUD and leaves it beneath them.
    modal.GetComponent<Canvas>()->sortingOrder = Canvas::kOverGuiOrder;
    auto& dim = modal.CreateChild("Dim");
    dim.AddComponent<RectTransform>().stretch();
    auto& dimImage = dim.AddComponent<Image>();
    dimImage.color = {0, 0, 0, 0.5f};
    // The dim layer has no press handler. Being a raycast target is enough for it to stop presses
    // from reaching the button beneath.
    dimImage.raycastTarget = true;
  });
  driver.step(2);
  // The dimmed layer is drawn last, after the overlay label, and the press under it reaches nothing.
  const auto order = [&] {
    std::vector<std::string> out;
    for (const auto& c : build().ui.commands()) {
      if (const auto* r = std::get_if<render::UiRect>(&c)) {
        out.push_back(r->color.a < 1.0f ? "dim" : r->color.r > 0.5f ? "button" : "bar");
      } else if (std::get_if<render::UiList::TextItem>(&c)) {
        out.push_back("label");
      }
    }
    return out;
  };
  EXPECT_EQ(order(), (std::vector<std::string>{"button", "bar", "label", "label", "dim"}));
  UiSystem& ui = driver.engine().module<UiSystem>();
  // The window's centre lies in both the button, 100 pixels square around it, and the stretched
  // dim layer, so the answer depends on the sorting alone.
  EXPECT_EQ(ui.targetAt({kFrameWidth * 0.5f, kFrameHeight * 0.5f}), &find("Dim"))
      << "the button beneath takes no press";

  // Without the layer, the labels are on top again and the button takes its press.
  find("Dim").SetActive(false);
  driver.step();
  EXPECT_EQ(order(), (std::vector<std::string>{"button", "bar", "label", "label"}));
  EXPECT_EQ(ui.targetAt({kFrameWidth * 0.5f, kFrameHeight * 0.5f}), &find("Button"));
}

// A model registered under an object's name replaces that object's own shapes. Its opaque parts
// are baked into one mesh with their colours in the vertices, its translucent parts stay separate,
// and a shadow is laid on the ground below.
TEST_F(BuilderFixture, ANamedObjectDrawsItsModelOnceWithAShadowAndItsFlash) {
  SceneFrameBuilder::Model model;
  render::MeshInstance part;
  part.shape = render::Shape::Sphere;
  part.world = glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, 0));
  part.color = {0.2f, 0.4f, 0.6f, 1.0f};
  // A translucent part cannot join the opaque mesh: it stays a shape of its own.
  render::MeshInstance glow = part;
  glow.shape = render::Shape::Cone;
  glow.color.a = 0.5f;
  // The translucent part sits between the two opaque ones, so baking has to pick parts out and
  // cannot just take a leading run of them.
  model.parts = {part, glow, part};
  model.shadowRadius = {1.0f, 2.0f};
  builder.setModel("Tank", model);
  builder.setGroundHeight(0.0f);
  float flash = 0.0f;
  // The lookup holds a reference to the local variable, so changing the value later takes effect
  // at the next build without setting the lookup again.
  builder.setFlashLookup([&flash](const GameObject& o) { return o.name == "Tank" ? flash : 0.0f; });
  load([](Engine& e) {
    addCamera(e, "Camera");
    for (const char* name : {"Tank", "Box"}) {
      auto& o = e.CreateObject(name);
      // The tank stands at x = -1 and the box at x = 1. The shadow checks use this to tell whose
      // shadow they have found.
      o.transform().setPosition({name[0] == 'T' ? -1.0f : 1.0f, 0.5f, 10.0f});
      // Two renderers each: the model stands in for both of the tank's.
      o.AddComponent<Renderer>().color = {1, 0, 0, 1};
      o.AddComponent<Renderer>().color = {1, 0, 0, 1};
    }
  });
  driver.step();
  struct Kinds {
    std::vector<render::MeshInstance> baked, cones, boxes, shadows;
  };
  const auto kindsOf = [](const render::Frame& f) {
    Kinds k;
    for (const auto& m : f.meshes) {
      // The mesh pointer is tested first, because a baked instance has a shape field too and must
      // not be sorted by it.
      if (m.mesh != nullptr) {
        k.baked.push_back(m);
      } else if (m.shape == render::Shape::Cone) {
        k.cones.push_back(m);
      } else if (m.shape == render::Shape::Box) {
        k.boxes.push_back(m);
      } else if (m.shape == render::Shape::Disc) {
        k.shadows.push_back(m);
      }
    }
    return k;
  };
  const Kinds k = kindsOf(build());
  ASSERT_EQ(k.baked.size(), 1u) << "the opaque parts as one mesh, once, not once per renderer";
  ASSERT_EQ(k.cones.size(), 1u);
  EXPECT_EQ(k.boxes.size(), 2u) << "objects without a model keep their own shapes";
  const render::MeshData& mesh = *k.baked[0].mesh;
  const std::size_t sphere = render::MeshBuilder::sphere().vertices.size();
  ASSERT_EQ(mesh.vertices.size(), 2 * sphere) << "both opaque parts, and only they";
  for (const auto& v : mesh.vertices) {
    EXPECT_EQ(v.color, render::UiMesher::packColor(part.color));
    // The sphere reaches 0.5 below its centre and the part's matrix lifts it by 1, so no vertex is
    // lower than 0.5. The object's own position is not baked in; it comes with the instance's
    // matrix, checked below.
    EXPECT_GE(v.position.y, 0.5f - 1e-5f) << "vertices are placed by the part's own matrix";
  }
  expectVec4Near(k.baked[0].world[3], {-1.0f, 0.5f, 10.0f, 1.0f});
  // Since the vertices hold the part colours, the instance colour carries the flash alone: black
  // for none, white for a full one.
  expectVec4Near(k.baked[0].color, {0, 0, 0, 1});
  // Not baked, so its matrix combines both steps: the object's height of 0.5 plus the part's 1
  // gives 1.5.
  expectVec4Near(k.cones[0].world[3], {-1.0f, 1.5f, 10.0f, 1.0f});
  expectVec4Near(k.cones[0].color, glow.color);
  ASSERT_FALSE(k.shadows.empty());
  for (const auto& s : k.shadows) {
    EXPECT_LT(s.color.a, 0.5f);
    // Between 0.01 and 0.05, a little above the ground height of 0 that was set, so the shadow
    // does not coincide with the ground itself.
    EXPECT_NEAR(s.world[3].y, 0.03f, 0.02f) << "shadows lie on the ground, under the object";
    // All shadows are under the tank, which also shows that the box, having no model, casts none.
    EXPECT_NEAR(s.world[3].x, -1.0f, 1e-4f);
    EXPECT_GT(s.world[2].z, s.world[0].x) << "the shadow keeps the model's longer side along z";
  }

  flash = 1.0f;
  const Kinds white = kindsOf(build());
  ASSERT_EQ(white.baked.size(), 1u);
  EXPECT_EQ(white.baked[0].mesh, k.baked[0].mesh) << "a flash tints the same mesh, it bakes nothing again";
  expectVec4Near(white.baked[0].color, {1, 1, 1, 1});
  ASSERT_EQ(white.cones.size(), 1u);
  // The flash whitens the colour but leaves the alpha of 0.5, so a translucent part does not turn
  // solid while it flashes.
  expectVec4Near(white.cones[0].color, {1, 1, 1, 0.5f});
  for (const auto& m : white.boxes) expectVec4Near(m.color, {1, 0, 0, 1});
}

TEST_F(BuilderFixture, ASceneLoadFadesInFromBlackButTheFirstSceneSeenDoesNot) {
  builder.setFadeSeconds(0.5f);
  load([](Engine& e) { addCamera(e, "Camera"); });
  driver.step();
  // Gives the alpha of a last rectangle that covers the whole window, or -1 if there is none. Only
  // the last one is examined, because the fade has to lie over everything else. The value -1
  // cannot be mistaken for a real alpha.
  auto cover = [this] {
    const auto rects = commandsOf<render::UiRect>(build());
    return rects.empty() || rects.back().rect != glm::vec4(0, 0, kFrameWidth, kFrameHeight)
               ? -1.0f
               : rects.back().color.a;
  };
  // This call is also the first build, by which the builder gets to know the scene. Without it the
  // load below would be the first scene seen and would not fade.
  EXPECT_EQ(cover(), -1.0f);
  // The same scene name again: a reload counts as a new scene for the fade.
  driver.loadScene("S");
  driver.step();
  const float early = cover();
  EXPECT_GT(early, 0.8f);
  for (int i = 0; i < 10; ++i) driver.step();
  const float later = cover();
  EXPECT_GT(later, 0.0f);
  EXPECT_LT(later, early);
  // With the 10 steps above this makes 0.6 s since the first look at the fade, more than its 0.5
  // s.
  for (int i = 0; i < 20; ++i) driver.step();
  EXPECT_EQ(cover(), -1.0f) << "after the fade nothing covers the scene";
}

// A backdrop belongs to a scene name and brings its own parts, sky and viewpoint. The scenes here
// have no renderers, so a mesh in the frame can only come from the backdrop.
TEST_F(BuilderFixture, ABackdropTakesTheFirstCamerasViewInItsSceneOnly) {
  SceneFrameBuilder::Backdrop backdrop;
  backdrop.position = {0, 5, -3};
  backdrop.sky = {0.1f, 0.2f, 0.9f, 1.0f};
  render::MeshInstance hill;
  hill.shape = render::Shape::Sphere;
  backdrop.parts = {hill};
  builder.setBackdrop("S", backdrop);
  load([](Engine& e) {
    addCamera(e, "Camera");
    // Depth 1 puts this camera second, which makes it the one that has to keep its own place at
    // the origin.
    addCamera(e, "Over", 1.0f).clearFlags = CameraClearFlags::Depth;
  });
  driver.step();
  const render::Frame& f = build();
  ASSERT_EQ(f.cameras.size(), 2u);
  expectVec4Near(glm::vec4(f.cameras[0].position, 1.0f), {0, 5, -3, 1});
  expectVec4Near(f.cameras[0].clearColor, backdrop.sky);
  // Only the first camera takes the backdrop's view.
  expectVec4Near(glm::vec4(f.cameras[1].position, 1.0f), {0, 0, 0, 1});
  ASSERT_EQ(f.meshes.size(), 1u);
  EXPECT_EQ(f.meshes[0].shape, render::Shape::Sphere);

  // Registered directly, as the fixture's load would reuse the name "S". The builder still holds
  // the backdrop for "S" and must not apply it here.
  driver.registerScene("Other", [](Engine& e) { addCamera(e, "Camera"); });
  driver.loadScene("Other");
  driver.step();
  const render::Frame& other = build();
  ASSERT_EQ(other.cameras.size(), 1u);
  expectVec4Near(glm::vec4(other.cameras[0].position, 1.0f), {0, 0, 0, 1});
  EXPECT_TRUE(other.meshes.empty());
}

// Separates an object that was destroyed from one that merely left the view. Both vanish from the
// meshes in the same step, but only the destroyed one may start a flight.
TEST_F(BuilderFixture, APickedUpObjectFliesToItsCounterButOneThatScrollsAwayDoesNot) {
  SceneFrameBuilder::Model model;
  render::MeshInstance part;
  model.parts = {part};
  builder.setModel("Screw", model);
  builder.setCollectFlight("Screw", "Counter", {1, 0.8f, 0, 1});
  load([](Engine& e) {
    addCamera(e, "Camera");
    for (const char* name : {"Screw", "Screw"}) {
      auto& o = e.CreateObject(name);
      o.transform().setPosition({0, 0, 10});
      o.AddComponent<Renderer>();
    }
    GameObject& hud = addCanvas(e);
    auto& counter = hud.CreateChild("Counter");
    // Top right, 100 x 100 canvas units: 50 x 50 pixels centred at (515, 25).
    counter.AddComponent<RectTransform>().set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    counter.AddComponent<Image>();
  });
  driver.step();
  auto discs = [this] { return commandsOf<render::UiCircle>(build()); };
  // This build is needed for more than its check: it is the one in which the screws are seen, so
  // the flight knows where to start once one of them is gone.
  EXPECT_TRUE(discs().empty());
  auto screws = driver.engine().FindObjectsOfType<Renderer>();
  ASSERT_EQ(screws.size(), 2u);
  // One is picked up, the other moves out of sight and stays.
  Destroy(screws[0]->gameObject());
  screws[1]->gameObject().transform().setPosition({0, 0, -10});
  driver.step();
  const auto start = discs();
  // A flight is drawn as two circles; if the screw that moved away had started one as well, there
  // would be four.
  ASSERT_EQ(start.size(), 2u) << "one flying screw: a disc and its glint";
  // An object straight ahead of the camera projects to the middle of the window, x = 270. The
  // tolerance leaves room for the part of the flight already covered.
  EXPECT_NEAR(start[0].center.x, kFrameWidth * 0.5f, 20.0f) << "it starts where the screw was seen";
  // 12 steps are 0.24 s. The counter is 245 pixels to the right of the start, so more than 100
  // means well under way, and a smaller y means upwards.
  for (int i = 0; i < 12; ++i) driver.step();
  const auto later = discs();
  ASSERT_EQ(later.size(), 2u);
  EXPECT_GT(later[0].center.x, start[0].center.x + 100.0f) << "on its way to the counter";
  EXPECT_LT(later[0].center.y, start[0].center.y);
  // After 0.64 s in all, the flight is over and leaves nothing behind at the counter.
  for (int i = 0; i < 20; ++i) driver.step();
  EXPECT_TRUE(discs().empty()) << "and gone once there";
}
