#pragma once

#include <deque>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class Score1;

/// The run's short banners over the track: a level-up and the boss arriving, read from the run director
/// (never written). One at a time, queued in order: each grows in, stays, then fades. Only what the
/// cannon lives to see is told; the director's levels behind the game-over screen are not.
class RunBanners : public platform::Component {
 public:
  static constexpr float kInSeconds = 0.25f;
  static constexpr float kStaySeconds = 1.5f;
  static constexpr float kOutSeconds = 0.35f;

  platform::Ref<platform::Text> text;
  platform::Ref<platform::Image> back;

  /// How a banner shown `age` seconds ago looks: its opacity and its size against the full one.
  struct Look {
    float alpha = 0.0f;
    float grow = 1.0f;
  };
  [[nodiscard]] static Look LookAt(float age) noexcept;
  /// Whether a banner shown `age` seconds ago is done.
  [[nodiscard]] static bool Done(float age) noexcept {
    return age >= kInSeconds + kStaySeconds + kOutSeconds;
  }

  void Start() override;
  void LateUpdate() override;

  /// Shows `line` once the banners before it are done.
  void Queue(std::string line);
  /// The banner on screen now; empty between banners.
  [[nodiscard]] const std::string& showing() const noexcept { return showing_; }

 private:
  void watchDirector();
  void animate(float dt);

  platform::Ref<Score1> director_;
  int level_ = 0;
  bool boss_ = false;
  std::deque<std::string> queue_;
  std::string showing_;
  float age_ = 0.0f;
  int baseSize_ = 0;
  float backAlpha_ = 1.0f;
};
