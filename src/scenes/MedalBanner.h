#pragma once

#include <deque>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {
class GameObject;
}

/// The short banner of a medal just earned: its drawn icon, "new medal" and its name, over the upper
/// track. One at a time and after the run's own banners (it waits while one shows), each grows in,
/// stays, then fades, as they do. Presses go through it.
class MedalBanner : public platform::Component {
 public:
  platform::Ref<platform::Image> back;
  platform::Ref<platform::Image> icon;
  platform::Ref<platform::Text> name;
  platform::Ref<platform::Text> caption;

  /// Builds the banner ("AvisoMedalla", hidden) on `canvas`: in a run where the run's banners show, over
  /// the upper track; on a menu near the top of the screen, under its top row of buttons.
  static MedalBanner& Build(platform::GameObject& canvas, bool inRun);

  void Start() override;
  void LateUpdate() override;

  /// Shows the medal `title` with the icon `sprite` once the banners before it are done.
  void Queue(std::string title, std::string sprite);
  /// The medal's name on screen now; empty between banners.
  [[nodiscard]] const std::string& showing() const noexcept { return showing_.title; }

 private:
  struct Shown {
    std::string title;
    std::string sprite;
  };
  void animate(float dt);
  [[nodiscard]] bool runBannerShowing() const;

  std::deque<Shown> queue_;
  Shown showing_;
  float age_ = 0.0f;
  float backAlpha_ = 1.0f;
  int baseSize_ = 0;
};
