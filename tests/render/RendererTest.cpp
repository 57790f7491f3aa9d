/*
 * Draws small scenes through the shared GL renderer and checks the pixels that come back: axes,
 * depth, light, fog, sky, blending, particles, cameras and draw counts. Tests fill a Frame and
 * either call draw(), which reads back an offscreen picture, or call renderer().render on a bound
 * target to place the picture in part of it. The renderer outlives each test, so a setting such as
 * multisampling stays until it is set again. Expected positions follow from a 60 degree vertical
 * view: one unit at depth d covers height / (2 * d * tan 30) pixels.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "GlHarness.h"
#include "PixelTools.h"
#include "SceneHelpers.h"
#include "render/MeshBuilder.h"
#include "render/OffscreenTarget.h"
#include "render/ParticleGenerator.h"
#include "render/RenderError.h"

namespace render_test {
namespace {

using render::Frame;
using render::Image;

class RendererTest : public GlTest {};

TEST_F(RendererTest, PngHasTheRequestedSizeAndTheDrawnPixels) {
  Frame frame = flatFrame(kGrey);
  frame.meshes.push_back(boxAt({0, 0, 5}, {1, 1, 1}, kRed));
  const Image image = draw(frame, 240, 360);
  ASSERT_EQ(image.width(), 240);
  ASSERT_EQ(image.height(), 360);

  // PNG is lossless, so the picture read back must equal the drawn one exactly, with no tolerance.
  const std::string path = ::testing::TempDir() + "render_test_frame.png";
  image.writePng(path);
  const Image back = Image::readPng(path);
  std::remove(path.c_str());
  EXPECT_EQ(back.width(), 240);
  EXPECT_EQ(back.height(), 360);
  EXPECT_EQ(back.pixels(), image.pixels());
  EXPECT_TRUE(near(back.pixel(120, 180), kRed));
  EXPECT_TRUE(near(back.pixel(2, 2), kGrey));
}

TEST_F(RendererTest, WorldAxesAppearWhereALeftHandedCameraExpectsThem) {
  Frame right = flatFrame();
  right.meshes.push_back(boxAt({2, 0, 10}, {1, 1, 1}, kRed));
  const ColorStats r = statsOf(draw(right, 300, 300), kRed);
  // This has to stop the test: with no red pixel minX would still be 1 << 30 and the next check
  // would pass on an empty picture. The same holds for maxY, which stays -1, in the green case
  // below.
  ASSERT_GT(r.count, 100);
  EXPECT_GT(r.minX, 150) << "+x must be drawn right of centre (the picture would be mirrored otherwise)";
  EXPECT_NEAR(r.centerY(), 150.0, 2.0);

  Frame up = flatFrame();
  up.meshes.push_back(boxAt({0, 2, 10}, {1, 1, 1}, kGreen));
  const ColorStats u = statsOf(draw(up, 300, 300), kGreen);
  ASSERT_GT(u.count, 100);
  EXPECT_LT(u.maxY, 150) << "+y must be drawn above centre (rows come back top first)";

  Frame behind = flatFrame();
  behind.meshes.push_back(boxAt({0, 0, -10}, {1, 1, 1}, kBlue));
  EXPECT_EQ(statsOf(draw(behind, 300, 300), kBlue).count, 0) << "the camera looks along +z, not -z";
}

TEST_F(RendererTest, CameraTurnedRightLooksAlongXWithMinusZOnItsRight) {
  Frame frame = flatFrame();
  // Yaw +90 degrees turns forward (+z) into +x and right (+x) into -z.
  frame.cameras[0].rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // After the turn the red box is straight ahead at depth 10, and the green one, 3 units towards
  // -z, must fall in the right half.
  frame.meshes.push_back(boxAt({10, 0, 0}, {1, 1, 1}, kRed));
  frame.meshes.push_back(boxAt({10, 0, -3}, {1, 1, 1}, kGreen));
  const Image image = draw(frame, 300, 300);
  const ColorStats ahead = statsOf(image, kRed);
  const ColorStats side = statsOf(image, kGreen);
  ASSERT_GT(ahead.count, 100);
  ASSERT_GT(side.count, 100);
  EXPECT_NEAR(ahead.centerX(), 150.0, 2.0);
  EXPECT_GT(side.minX, 150);
}

TEST_F(RendererTest, DistinctColoursOfObjectsAndBackgroundSurvive) {
  Frame frame = flatFrame(kGrey);
  frame.meshes.push_back(boxAt({-2, 0, 8}, {1, 1, 1}, kRed));
  frame.meshes.push_back(shapeAt(render::Shape::Sphere, {0, 0, 8}, {1, 1, 1}, kGreen));
  frame.meshes.push_back(shapeAt(render::Shape::Cylinder, {2, 0, 8}, {1, 1, 1}, kBlue));
  frame.meshes.push_back(shapeAt(render::Shape::Cone, {0, 2, 8}, {1, 1, 1}, {1, 1, 0}));
  const Image image = draw(frame, 320, 240);
  for (glm::vec3 c : {kRed, kGreen, kBlue, glm::vec3(1, 1, 0), kGrey}) {
    EXPECT_GT(statsOf(image, c).count, 200) << "colour " << c.r << "," << c.g << "," << c.b << " missing";
  }
  // The centroids must keep the order of the world positions, x = -2, 0 and 2, so colours swapped
  // between the objects would show here.
  EXPECT_LT(statsOf(image, kRed).centerX(), statsOf(image, kGreen).centerX());
  EXPECT_LT(statsOf(image, kGreen).centerX(), statsOf(image, kBlue).centerX());
}

TEST_F(RendererTest, NearerObjectHidesFartherOneWhateverTheOrder) {
  // Painting in list order without a depth test would still pass when the near box comes second;
  // the other order is the one that would show red at the centre.
  for (bool nearFirst : {true, false}) {
    Frame frame = flatFrame();
    const auto nearBox = boxAt({0, 0, 5}, {1, 1, 1}, kGreen);
    const auto farBox = boxAt({0, 0, 9}, {3, 3, 1}, kRed);
    frame.meshes.push_back(nearFirst ? nearBox : farBox);
    frame.meshes.push_back(nearFirst ? farBox : nearBox);
    const Image image = draw(frame, 200, 200);
    EXPECT_TRUE(near(image.pixel(100, 100), kGreen)) << "near box drawn " << (nearFirst ? "first" : "second");
    // The far box must still show around the near one: their front faces, at depths 8.5 and 4.5,
    // are about 61 and 38 pixels wide.
    EXPECT_GT(statsOf(image, kRed).count, 100);
  }
}

TEST_F(RendererTest, OutsideFacesAreTheOnesDrawnAndLit) {
  // The light travels along +z, straight into the face the camera sees. If back faces were drawn instead,
  // we would see the inside of the far face, which faces away from the light.
  Frame frame = flatFrame();
  frame.lighting.ambient = {0.1f, 0.1f, 0.1f};
  frame.lighting.groundAmbient = frame.lighting.ambient;
  frame.lighting.color = {1, 1, 1};
  frame.lighting.direction = {0, 0, 1};
  frame.meshes.push_back(boxAt({-1, 0, 6}, {1, 1, 1}, {1, 1, 1}));
  // A negative x scale reverses the winding of the triangles on screen, so culling has to allow
  // for the sign of the matrix's determinant.
  render::MeshInstance mirrored = boxAt({1, 0, 6}, {-1, 1, 1}, {1, 1, 1});
  frame.meshes.push_back(mirrored);
  const Image lit = draw(frame, 300, 200);
  // The front faces are at depth 5.5 and reach from x = 0.5 to 1.5 either side, about 16 to 47
  // pixels from the centre in a picture 200 high, so 26 lands inside each.
  const int leftX = 150 - 26;
  const int rightX = 150 + 26;
  EXPECT_GT(lit.pixel(leftX, 100).r, 240);
  EXPECT_GT(lit.pixel(rightX, 100).r, 240) << "a mirrored matrix must not turn the box inside out";

  frame.lighting.direction = {0, 0, -1};
  const Image unlit = draw(frame, 300, 200);
  // With the light coming from behind, only the ambient 0.1 is left on these faces, about 26 of
  // 255.
  EXPECT_LT(unlit.pixel(leftX, 100).r, 40);
  EXPECT_LT(unlit.pixel(rightX, 100).r, 40);
}

TEST_F(RendererTest, MultisamplingSmoothsEdgesAndKeepsThePictureInItsArea) {
  // A box turned 30 degrees: its slanted edges are stairs without samples and ramps with them.
  Frame frame = flatFrame(kBlack);
  render::MeshInstance slab = boxAt({0, 0, 6}, {2, 2, 0.1f}, {1, 1, 1});
  slab.world = glm::rotate(slab.world, glm::radians(30.0f), glm::vec3(0, 0, 1));
  frame.meshes.push_back(slab);
  // Counts pixels whose red is neither nearly black nor nearly white. The scene holds only a black
  // ground and a white slab, so these are the blended edge pixels.
  auto between = [](const Image& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const int r = image.pixel(x, y).r;
        count += r > 30 && r < 225 ? 1 : 0;
      }
    }
    return count;
  };
  renderer().setMultisampling(0);
  const int hard = between(draw(frame, 200, 200));
  renderer().setMultisampling(4);
  // Asking for 4 samples does not mean getting them: the renderer reports what it uses, and the
  // answer is kept here because the setting is put back to 0 before the checks.
  const bool smoothing = renderer().multisampling() > 0;
  const Image smooth = draw(frame, 200, 200);
  const int soft = between(smooth);
  // Drawn into the right half of a wider surface, the picture stays there and the bars stay bars.
  render::OffscreenTarget wide(400, 200);
  wide.bind();
  // The area starts at x = 200 and is 200 wide, so picture pixel (100, 100) lands at (300, 100).
  // The bars are pure blue, with red 0, so they add nothing to the count of blended pixels.
  renderer().render(frame, 400, 200, 200, 0, 200, 200, {0, 0, 1, 1});
  const Image placed = Image::readFramebuffer(400, 200);
  render::OffscreenTarget::bindWindow();
  // Reset before the possible skip below, which leaves the test at once; otherwise later tests on
  // this shared renderer would run with multisampling on.
  renderer().setMultisampling(0);
  if (!smoothing) GTEST_SKIP() << "this driver has no multisampling";
  EXPECT_LT(hard, 20);
  EXPECT_GT(soft, 100);
  EXPECT_TRUE(near(placed.pixel(100, 100), kBlue)) << "the bar left of the area";
  EXPECT_EQ(placed.pixel(300, 100).r, smooth.pixel(100, 100).r);
  EXPECT_EQ(between(placed), soft);
}

TEST_F(RendererTest, FacesUpTakeTheSkyLightAndFacesDownTheGroundLight) {
  // A camera above looking down sees a box's top; one below sees its bottom. The box is turned, then
  // squashed, which shears it: its faces stay almost level, but a normal carried by the world matrix
  // itself (not its inverse transpose) would lean far over and take much less of the sky light.
  Frame frame = flatFrame();
  frame.lighting.ambient = {0.9f, 0.9f, 0.9f};
  frame.lighting.groundAmbient = {0.2f, 0.2f, 0.2f};
  // No directional light, so the shade comes from the two ambient colours alone, mixed by the
  // height of the normal: weight 0.5 + 0.5 * y for the sky.
  frame.lighting.color = {0, 0, 0};
  render::MeshInstance slab = boxAt({0, 0, 0}, {3, 0.3f, 3}, {1, 1, 1});
  slab.world = glm::scale(glm::mat4(1.0f), glm::vec3(4, 0.3f, 3)) *
               glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 0, 1));
  frame.meshes.push_back(slab);
  frame.cameras[0].position = {0, 8, 0};
  // +90 degrees about x turns forward (+z) into -y, so the camera looks down; the -90 further on
  // turns it into +y for the view from below.
  frame.cameras[0].rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  // The right normal gives about 229. Carried by the world matrix, (-0.5, 0.866) would become (-2,
  // 0.26), whose normalised y is only 0.13, and the shade would be about 152, far outside the
  // tolerance of 6.
  const Image above = draw(frame, 200, 200);
  // The sheared top's normal is (-sin 30 / 4, cos 30 / 0.3, 0) normalised: y = 0.999.
  EXPECT_NEAR(above.pixel(100, 100).r, 255 * (0.2 + 0.7 * (0.5 + 0.4995)), 6);
  frame.cameras[0].position = {0, -8, 0};
  frame.cameras[0].rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
  const Image below = draw(frame, 200, 200);
  EXPECT_NEAR(below.pixel(100, 100).r, 255 * (0.2 + 0.7 * (0.5 - 0.4995)), 6);
}

TEST_F(RendererTest, PerspectiveAndOrthographicScalesMatchTheirParameters) {
  // A unit-high slab 5 units away under a 60 degree view covers 1 / (2 * 5 * tan 30) of the height.
  Frame frame = flatFrame();
  // The slab is thin so that its front face lies at almost exactly 5. A full unit box would have
  // its face at 4.5 and cover 77 pixels instead of the expected 69.3.
  frame.meshes.push_back(boxAt({0, 0, 5}, {1, 1, 0.01f}, kRed));
  const ColorStats p = statsOf(draw(frame, 400, 400), kRed);
  const double expected = 400.0 / (2.0 * 5.0 * std::tan(glm::radians(30.0)));
  EXPECT_NEAR(p.height(), expected, 2.0);
  EXPECT_NEAR(p.width(), expected, 2.0);

  frame.cameras[0].projection = render::Projection::Orthographic;
  // orthoSize is half the visible height, so 4 units fill 400 pixels, 100 for each unit. Depth
  // plays no part, which is why the box can stand at 50.
  frame.cameras[0].orthoSize = 2.0f;
  frame.meshes[0] = boxAt({0, 0, 50}, {1, 1, 1}, kRed);
  const ColorStats o = statsOf(draw(frame, 600, 400), kRed);
  EXPECT_NEAR(o.height(), 100.0, 1.0);  // 1 of the 4 visible units
  EXPECT_NEAR(o.width(), 100.0, 1.0);   // square pixels in a wide viewport
}

TEST_F(RendererTest, CamerasDrawIntoTheirOwnViewportsAndLayers) {
  Frame frame = flatFrame(kRed);
  frame.cameras[0].viewport = {0.0f, 0.0f, 0.5f, 1.0f};
  render::CameraView second = frame.cameras[0];
  second.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
  second.clearColor = glm::vec4(kBlue, 1);
  // The two cameras share position and projection, so the box would appear at the centre of both
  // halves. Its layer bits are 2, and 1 & 2 is 0, so the second camera must leave it out.
  second.cullingMask = 1u;
  frame.cameras.push_back(second);
  render::MeshInstance onlyFirst = boxAt({0, 0, 4}, {1, 1, 1}, kGreen);
  onlyFirst.layers = 2u;
  frame.meshes.push_back(onlyFirst);
  const Image image = draw(frame, 400, 200);
  EXPECT_TRUE(near(image.pixel(5, 100), kRed));
  EXPECT_TRUE(near(image.pixel(100, 100), kGreen));
  EXPECT_TRUE(near(image.pixel(300, 100), kBlue)) << "layer 2 is outside the second camera's mask";
  EXPECT_TRUE(near(image.pixel(395, 5), kBlue));

  // A camera that clears only depth draws over what is there.
  render::CameraView overlay = frame.cameras[0];
  // The overlay covers the whole surface, so its centre (200, 100) lies on the seam between the
  // two halves and its box must show across both.
  overlay.viewport = {};
  overlay.clear = render::ClearMode::DepthOnly;
  overlay.cullingMask = 4u;
  frame.cameras = {frame.cameras[0], second, overlay};
  render::MeshInstance top = boxAt({0, 0, 4}, {0.5f, 0.5f, 0.5f}, {1, 1, 0});
  top.layers = 4u;
  frame.meshes.push_back(top);
  const Image layered = draw(frame, 400, 200);
  EXPECT_TRUE(near(layered.pixel(5, 100), kRed));
  // The overlay is a copy of the first camera and still has red as its clear colour. If it cleared
  // colour as well as depth, this blue corner would turn red.
  EXPECT_TRUE(near(layered.pixel(395, 5), kBlue));
  EXPECT_TRUE(near(layered.pixel(200, 100), {1, 1, 0}));
}

TEST_F(RendererTest, FogTurnsDistantObjectsIntoFogColour) {
  Frame frame = flatFrame();
  frame.lighting.fog = true;
  frame.lighting.fogColor = {0.2f, 0.4f, 0.6f};
  frame.lighting.fogStart = 10.0f;
  frame.lighting.fogEnd = 100.0f;
  frame.meshes.push_back(boxAt({0, 0, 200}, {400, 400, 1}, {1, 1, 1}));
  frame.meshes.push_back(boxAt({1, 0, 5}, {1, 1, 1}, {1, 1, 1}));
  const Image image = draw(frame, 300, 300);
  // The wall at 200 is past fogEnd, so only fog colour is left of it. The box at 5 is nearer than
  // fogStart and stays white; its face spans about x = 179 to 236, so 190 hits it and 60 misses
  // it.
  EXPECT_TRUE(near(image.pixel(60, 150), {0.2f, 0.4f, 0.6f}));
  EXPECT_TRUE(near(image.pixel(190, 150), {1, 1, 1}));
}

TEST_F(RendererTest, ASkyShadesSmoothlyFromItsHorizonUpAndStaysBehindEverything) {
  const glm::vec3 zenith{0.15f, 0.35f, 0.85f};
  const glm::vec3 horizon{0.9f, 0.92f, 0.85f};
  Frame frame = flatFrame(zenith);
  frame.cameras.front().horizonColor = glm::vec4(horizon, 1.0f);
  frame.meshes.push_back(boxAt({0, 1.5f, 10}, {1, 1, 1}, kRed));
  // A camera looking straight ahead: eye level is the picture's middle row.
  const Image image = draw(frame, 120, 480);
  // Mean of one channel over the first 30 columns of a row. The red box covers about columns 38 to
  // 82, so it never enters the mean.
  const auto rowMean = [&](int y, int channel) {
    double sum = 0.0;
    for (int x = 0; x < 30; ++x) sum += image.pixel(x, y)[channel];
    return sum / 30.0;  // the box stands further right
  };
  EXPECT_TRUE(near(image.pixel(10, 470), horizon, 2)) << "below eye level: the horizon's colour";
  EXPECT_TRUE(near(image.pixel(10, 242), horizon, 2));
  EXPECT_TRUE(near(image.pixel(10, 2), zenith, 2)) << "high up: the sky's own colour";
  // Bands are flat runs with big steps between (eight of them here would step by over 20 levels): a
  // smooth sky changes one way, by a few levels from each row to the next, and keeps changing.
  for (int c = 0; c < 3; ++c) {
    // Rows 0 to 239 are the half above eye level. Red goes from about 38 to 230 over them, less
    // than one level a row on average, so a step of 8 leaves room for an uneven ramp but not for
    // bands.
    const double top = rowMean(0, c);
    const double bottom = rowMean(239, c);
    for (int y = 1; y < 240; ++y) {
      const double step = rowMean(y, c) - rowMean(y - 1, c);
      EXPECT_GE(bottom > top ? step : -step, -0.5) << "row " << y << " channel " << c << ": one way only";
      EXPECT_LT(std::abs(step), 8.0) << "row " << y << " channel " << c;
      const double value = rowMean(y, c);
      const bool between = std::abs(value - top) > 10.0 && std::abs(value - bottom) > 10.0;
      // Rows within 10 levels of either end may be flat, as the ramp may ease in and out there.
      // Blue is 0.85 at both ends, so it has no rows in between and is not asked to change.
      if (between) {
        EXPECT_GT(std::abs(step), 0.3) << "row " << y << " channel " << c << ": no flat run";
      }
    }
  }
  const ColorStats box = statsOf(image, kRed);
  EXPECT_GT(box.count, 50) << "an object in front of the sky keeps its pixels";

  // A top-down (orthographic) camera has no horizon: its background stays the clear colour.
  frame.cameras.front().projection = render::Projection::Orthographic;
  const Image flat = draw(frame, 120, 480);
  EXPECT_TRUE(near(flat.pixel(10, 470), zenith, 1));
  EXPECT_TRUE(near(flat.pixel(10, 2), zenith, 1));
}

TEST_F(RendererTest, AModelBakedIntoOneMeshDrawsAsItsPartsDo) {
  // Real light from the side, a rim and fog, so wrong normals, winding or colours would all show.
  Frame parts = flatFrame(kGrey);
  parts.lighting = render::Lighting{};
  parts.lighting.direction = {0.6f, -0.5f, 0.6f};
  parts.lighting.fogColor = kGrey;
  parts.lighting.fogStart = 4.0f;
  parts.lighting.fogEnd = 20.0f;
  // The last box is mirrored by its own negative scale and the whole object is mirrored again, so
  // it ends up unmirrored while the other parts are mirrored once. Baking has to get the winding
  // right in both cases.
  std::vector<render::MeshInstance> model = {
      shapeAt(render::Shape::Box, {0, -0.3f, 0}, {1.6f, 0.4f, 1.0f}, {0.8f, 0.2f, 0.1f}),
      shapeAt(render::Shape::Sphere, {0, 0.2f, 0}, {0.8f, 0.6f, 0.8f}, {0.2f, 0.5f, 0.9f}),
      shapeAt(render::Shape::Cylinder, {0.6f, 0.2f, -0.2f}, {0.2f, 1.2f, 0.2f}, {0.3f, 0.3f, 0.3f}),
      shapeAt(render::Shape::Box, {-0.6f, 0.3f, 0}, {-0.3f, 0.3f, 0.3f}, {0.9f, 0.9f, 0.2f}),
  };
  model[2].world = glm::rotate(model[2].world, 1.2f, glm::vec3(1, 0, 0));
  // Turned, stretched and mirrored as a whole, the way game objects may stand.
  const glm::mat4 object = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {0.3f, -0.2f, 5.0f}), 0.8f,
                                                  glm::normalize(glm::vec3(1, 2, 0))),
                                      {-1.2f, 1.0f, 0.9f});
  for (const float flash : {0.0f, 1.0f}) {
    SCOPED_TRACE(flash);
    parts.meshes.clear();
    for (const render::MeshInstance& part : model) {
      render::MeshInstance placed = part;
      // The object's matrix is applied after the part's own, the same order the baked mesh goes
      // through: bake puts the part matrices into the vertices and the instance adds the object's.
      placed.world = object * part.world;
      placed.color = glm::mix(part.color, glm::vec4(1.0f), flash);
      parts.meshes.push_back(placed);
    }
    Frame baked = parts;
    baked.meshes.clear();
    render::MeshInstance one;
    one.world = object;
    // For a baked mesh the instance colour must act as a blend towards white: 0 keeps the colours
    // stored in the mesh and 1 makes them white, matching the glm::mix applied to each separate
    // part.
    one.color = {flash, flash, flash, 1.0f};
    one.mesh = std::make_shared<render::MeshData>(render::MeshBuilder::bake(model));
    baked.meshes.push_back(one);
    const Image a = draw(parts, 240, 240);
    const Image b = draw(baked, 240, 240);
    // Makes sure the model is really in view; two empty pictures would otherwise match perfectly.
    ASSERT_GT(statsWhere(a, [](glm::u8vec4 p) { return !near(p, kGrey, 6); }).count, 2000);
    // Colours pass through 8 bits at other steps; edges may fall a pixel either way.
    int worst = 0;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        // Widened to signed integers before subtracting: in 8 bits 10 - 12 would wrap to 254 and
        // count as a huge difference.
        const glm::ivec4 d = glm::abs(glm::ivec4(a.pixel(x, y)) - glm::ivec4(b.pixel(x, y)));
        const int most = std::max({d.r, d.g, d.b});
        worst = std::max(worst, most);
        if (most > 3) ++differing;
      }
    }
    // 40 pixels of the 57600 may be off by more than 3 levels, enough for stray edge pixels but
    // not for a wrongly lit or missing face.
    EXPECT_LE(differing, 40) << "worst channel difference " << worst;
  }
}

TEST_F(RendererTest, TranslucentObjectsBlendOverWhatIsBehind) {
  Frame frame = flatFrame(kBlue);
  // Half red over blue gives 127.5 in each of the two channels, so either rounding is accepted,
  // while green has nothing to add and must be exactly 0.
  frame.meshes.push_back(boxAt({0, 0, 5}, {1, 1, 1}, kRed, 0.5f));
  const glm::u8vec4 p = draw(frame, 200, 200).pixel(100, 100);
  EXPECT_NEAR(p.r, 128, 3);
  EXPECT_NEAR(p.b, 127, 3);
  EXPECT_EQ(p.g, 0);
}

TEST_F(RendererTest, ParticleBurstsAreDrawnRepeatablyAndOnlyWhileAlive) {
  Frame frame = flatFrame();
  render::EffectBurst boom;
  boom.kind = render::EffectKind::Boom;
  boom.position = {0, 0, 8};
  boom.age = 0.25f;
  boom.seed = 11;
  frame.effects.push_back(boom);
  const Image first = draw(frame, 240, 240);
  EXPECT_GT(statsNot(first, kBlack).count, 300);
  EXPECT_GT(renderer().stats().particles, 0);
  // Drawing the unchanged frame again must give the same bytes, so a burst's look may depend only
  // on what the frame holds, not on earlier draws or a clock.
  EXPECT_EQ(draw(frame, 240, 240).pixels(), first.pixels());

  frame.effects[0].seed = 12;
  EXPECT_NE(draw(frame, 240, 240).pixels(), first.pixels());

  // Just past the lifetime the burst is still in the frame's list, yet it must leave no pixel
  // behind.
  frame.effects[0].age = render::ParticleGenerator::lifetime(render::EffectKind::Boom) + 0.01f;
  EXPECT_EQ(statsNot(draw(frame, 240, 240), kBlack).count, 0);
}

TEST_F(RendererTest, ThousandObjectsTakeAHandfulOfDrawCalls) {
  Frame frame = flatFrame();
  for (int i = 0; i < 1000; ++i) {
    const auto shape = static_cast<render::Shape>(i % render::kShapeCount);
    // 40 columns by 25 rows give each of the 1000 objects its own place, from (-20, -12) for i = 0
    // to (19, 12) for i = 999.
    const glm::vec3 position(static_cast<float>(i % 40) - 20.0f, static_cast<float>(i / 40 % 25) - 12.0f,
                             40.0f);
    frame.meshes.push_back(shapeAt(shape, position, {0.8f, 0.8f, 0.8f}, {1, 0.5f, 0.2f}));
  }
  for (int i = 0; i < 5; ++i) {
    render::EffectBurst burst;
    burst.kind = static_cast<render::EffectKind>(i % 3);
    burst.position = {static_cast<float>(i), 0, 20};
    burst.age = 0.1f;
    frame.effects.push_back(burst);
  }
  for (int i = 0; i < 50; ++i) {
    render::UiRect rect;
    rect.rect = {static_cast<float>(i * 6), 10, 5, 5};
    frame.ui.add(rect);
    render::UiText text;
    text.text = "42";
    text.rect = {static_cast<float>(i * 6), 30, 30, 20};
    frame.ui.add(text);
  }
  const Image image = draw(frame, 320, 480);
  const render::RenderStats& stats = renderer().stats();
  // Objects outside the view count too: at depth 40 this narrow picture shows only about 15 units
  // either side, while the columns reach 20.
  EXPECT_EQ(stats.instances, 1000 + stats.particles);
  // One draw per shape, one for the bursts' translucent glow and smoke, one for the UI.
  EXPECT_LE(stats.drawCalls, render::kShapeCount + 2);
  EXPECT_GT(statsOf(image, {1, 0.5f, 0.2f}, 4).count, 1000);
}

TEST_F(RendererTest, MissingFontIsAClearErrorNotACrash) {
  try {
    render::Renderer broken("/nonexistent/resources");
    FAIL() << "a renderer without its font must not be made";
  } catch (const render::RenderError& e) {
    // The message has to name the full path of the font that could not be loaded, and stay on one
    // line.
    EXPECT_NE(std::string(e.what()).find("/nonexistent/resources/DejaVuSans.ttf"), std::string::npos)
        << e.what();
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
  }
}

TEST_F(RendererTest, WindowFramebufferCanBeReadBack) {
  desktop::SdlWindow& window = GlHarness::instance().window();
  const desktop::PixelSize size = window.drawableSize();
  ASSERT_EQ(size.width, 320);
  ASSERT_EQ(size.height, 480);
  Frame frame = flatFrame(kGreen);
  // Draws straight to the window instead of through draw(), so the window's framebuffer must be
  // bound here. It is read before any buffer swap, since the back buffer's contents are undefined
  // after one.
  renderer().render(frame, size.width, size.height);
  const Image image = Image::readFramebuffer(size.width, size.height);
  EXPECT_EQ(image.width(), 320);
  EXPECT_EQ(image.height(), 480);
  EXPECT_TRUE(near(image.pixel(160, 240), kGreen));
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

TEST_F(RendererTest, AFrameDrawnIntoAnAreaKeepsItsOwnCoordinatesAndBarsFillTheRest) {
  // A portrait picture 100 x 200 in the middle of a 400 x 200 surface: a box at the centre, a UI strip
  // along the picture's top edge and its clear colour everywhere else in it.
  Frame frame = flatFrame(kGrey);
  frame.meshes.push_back(boxAt({0, 0, 5}, {1, 1, 1}, kRed));
  render::UiRect strip;
  strip.rect = {0, 0, 100, 10};
  strip.color = {0, 0, 1, 1};
  frame.ui.add(strip);
  render::OffscreenTarget target(400, 200);
  target.bind();
  // The area covers columns 150 to 249, so the checks at 149 and 250 hit the first bar pixel on
  // each side. The strip's x range 0 to 100 moves with it, which is why (200, 5) is blue and (140,
  // 5) is still bar.
  renderer().render(frame, 400, 200, 150, 0, 100, 200, {0, 1, 0, 1});
  const Image image = Image::readFramebuffer(400, 200);
  render::OffscreenTarget::bindWindow();

  EXPECT_TRUE(near(image.pixel(10, 100), kGreen)) << "the bar on the left";
  EXPECT_TRUE(near(image.pixel(390, 100), kGreen)) << "the bar on the right";
  EXPECT_TRUE(near(image.pixel(149, 150), kGreen));
  EXPECT_TRUE(near(image.pixel(250, 150), kGreen));
  EXPECT_TRUE(near(image.pixel(152, 190), kGrey)) << "the picture's own background";
  EXPECT_TRUE(near(image.pixel(200, 100), kRed)) << "the picture's centre is the area's";
  EXPECT_TRUE(near(image.pixel(200, 5), kBlue)) << "UI coordinates are the area's own";
  EXPECT_TRUE(near(image.pixel(140, 5), kGreen)) << "the UI stays inside the area";
  const ColorStats red = statsOf(image, kRed);
  // The box should be about 38 pixels wide around x = 200, well inside the area. An empty result
  // would pass both limits, but the red pixel checked at the centre rules that out.
  EXPECT_GT(red.minX, 150);
  EXPECT_LT(red.maxX, 250);
}

}  // namespace
}  // namespace render_test
