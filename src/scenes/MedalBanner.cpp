/*
 * Plays earned medals one at a time as a banner that grows, stays and fades on the run banners'
 * own timing. Build makes the widgets, Queue adds to the back of the line, and LateUpdate steps
 * animate, which alone moves a medal from the queue to the screen. An empty title in showing_
 * means that nothing is up.
 */
#include "scenes/MedalBanner.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Palette.h"
#include "scenes/RunBanners.h"
#include "scenes/UiBuilders.h"
#include "texts/Texts.h"

using namespace platform;

MedalBanner& MedalBanner::Build(GameObject& canvas, bool inRun) {
  // In a run, where its level-up and boss banners show, clear of every control; on a menu, under the
  // top row of buttons, over the screen's heading for the moment it shows.
  const UiRect where = inRun ? UiRect::At({0.5f, 0.5f}, {0.0f, 430.0f}, {900.0f, 190.0f})
                             : UiRect::At({0.5f, 1.0f}, {0.0f, -190.0f}, {900.0f, 190.0f});
  Image& back = UiBuilders::Panel(canvas, "AvisoMedalla", where, palette::kHint);
  UiBuilders::Card(back);
  GameObject& o = back.gameObject();
  Image& icon = UiBuilders::Panel(o, "AvisoMedallaIcono",
                                  UiRect::At({0.0f, 0.5f}, {30.0f, 0.0f}, {150.0f, 150.0f}), palette::kText);
  icon.preserveAspect = true;
  Text& caption = UiBuilders::Outlined(
      UiBuilders::Label(o, "AvisoMedallaTitulo", UiRect::At({0.0f, 1.0f}, {200.0f, -15.0f}, {680.0f, 60.0f}),
                        Texts::Get("medals.banner"), 44, TextAnchor::MiddleLeft, palette::kScrew));
  Text& name = UiBuilders::Outlined(
      UiBuilders::Label(o, "AvisoMedallaNombre", UiRect::At({0.0f, 0.0f}, {200.0f, 20.0f}, {680.0f, 100.0f}),
                        "", 64, TextAnchor::MiddleLeft));
  auto& banner = o.AddComponent<MedalBanner>();
  banner.back = back;
  banner.icon = icon;
  banner.name = name;
  banner.caption = caption;
  return banner;
}

// Keeps the built alpha and font size before animate overwrites both; taken later, they would
// already be scaled.
void MedalBanner::Start() {
  if (back) backAlpha_ = back->color.a;
  if (name) baseSize_ = name->fontSize;
  animate(0.0f);
}

void MedalBanner::Queue(std::string title, std::string sprite) {
  queue_.push_back({std::move(title), std::move(sprite)});
}

// Without a RunBanners in the scene the answer is false, so medals are not held back.
bool MedalBanner::runBannerShowing() const {
  const Ref<RunBanners> run = Engine::current().FindObjectOfType<RunBanners>();
  return run && !run->showing().empty();
}

void MedalBanner::LateUpdate() {
  // Menu time: a medal earned as the run ends still shows over the game-over screen.
  animate(Time::unscaledDeltaTime());
}

void MedalBanner::animate(float dt) {
  // A run banner holds back only the start: a medal already up plays to its end. The step that
  // takes a medal leaves it at age 0, without adding dt.
  if (showing_.title.empty() && !queue_.empty() && !runBannerShowing()) {
    showing_ = std::move(queue_.front());
    queue_.pop_front();
    age_ = 0.0f;
  } else if (!showing_.title.empty()) {
    age_ += dt;
    // The next medal is taken on a later call, so at least one step with nothing showing lies
    // between two.
    if (RunBanners::Done(age_)) showing_ = {};
  }
  const RunBanners::Look look = showing_.title.empty() ? RunBanners::Look{} : RunBanners::LookAt(age_);
  const float alpha = look.alpha;
  const float grow = look.grow;
  if (name) {
    name->text = showing_.title;
    name->color.a = alpha;
    // Cut to a whole size and never under 1: a base of 64 at grow 0.5 gives 32.
    name->fontSize = std::max(1, static_cast<int>(static_cast<float>(baseSize_) * grow));
  }
  if (caption) caption->color.a = alpha;
  if (icon) {
    icon->sprite = showing_.sprite;
    icon->color.a = alpha;
  }
  // Multiplied by the panel's built alpha, so at full strength it is as see-through as it was
  // made.
  if (back) back->color.a = backAlpha_ * alpha;
}
