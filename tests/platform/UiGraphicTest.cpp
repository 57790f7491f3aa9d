/*
 * Checks two UI parts through a headless engine: the fill amount an Image keeps, and the text
 * labels that components issue from OnGUI. Labels are gathered while a frame runs and read from
 * UiSystem afterwards, so what a test sees belongs to the last frame that was stepped.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/backend/HeadlessDriver.h"
#include "platform/core/Engine.h"
#include "platform/math/NumberFormat.h"
#include "platform/time/Time.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

TEST(UiImage, FillAmountIsClampedToZeroOne) {
  struct Case {
    float given;
    float kept;
  };
  // Infinities clamp to the nearer end. NaN needs its own case because every ordering comparison
  // with it is false, so a plain min and max clamp can let it through; here it has to become 0.
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.3f, 0.3f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f},
      {1.7f, 1.0f}, {inf, 1.0f},  {-inf, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  HeadlessDriver d;
  Image& image = d.engine().CreateObject("Bar").AddComponent<Image>();
  EXPECT_EQ(image.fillAmount(), 1.0f);
  for (const Case& c : cases) {
    image.setFillAmount(c.given);
    EXPECT_EQ(image.fillAmount(), c.kept) << "given " << c.given;
  }
}

namespace {

// Draws the frame number, like a frame-rate overlay; a second label only on even frames.
class Overlay : public Component {
 public:
  GUIStyle style;
  void Start() override { style.fontSize = 30; }
  void OnGUI() override {
    GUI::Label(Rect{90, 100, 900, 200}, "frame " + std::to_string(Time::frameCount()), style);
    if (Time::frameCount() % 2 == 0) GUI::Label(Rect{0, 0, 10, 10}, "even");
  }
};

}  // namespace

TEST(UiGui, LabelsAreCollectedAnewEachFrame) {
  HeadlessDriver d{EngineSettings{"resources", ".", 1080, 1920}};
  d.registerScene("S", [](Engine& e) { e.CreateObject("Fps").AddComponent<Overlay>(); });
  d.loadScene("S");  // frame 1
  UiSystem& ui = d.engine().module<UiSystem>();
  ASSERT_EQ(ui.guiLabels().size(), 1u);
  EXPECT_EQ(ui.guiLabels()[0].text, "frame 1");
  d.step();  // frame 2
  ASSERT_EQ(ui.guiLabels().size(), 2u);
  EXPECT_EQ(ui.guiLabels()[0].text, "frame 2");
  EXPECT_EQ(ui.guiLabels()[1].text, "even");
  // Refers into the collected list, so it is used only before the next step rebuilds that list.
  const GuiLabel& fps = ui.guiLabels()[0];
  EXPECT_EQ(fps.style.fontSize, 30);
  EXPECT_EQ(fps.rect, (Rect{90, 100, 900, 200}));
  // Top-left origin as given; the screen form counts from the bottom.
  EXPECT_EQ(fps.screenRect, (Rect{90, 1920 - 100 - 200, 900, 200}));
  d.step();  // frame 3
  // Frame 3 is odd, so the second label from frame 2 must be gone rather than carried over.
  EXPECT_EQ(ui.guiLabels().size(), 1u);
  d.engine().Find("Fps")->SetActive(false);
  // This is frame 4, an even one, which would give two labels if the hidden object were still
  // asked to draw.
  d.step();
  EXPECT_TRUE(ui.guiLabels().empty());
}
