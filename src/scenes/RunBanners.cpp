/*
 * Turns changes in the run director into queued lines and plays them one at a time on a label and
 * its backing. Each LateUpdate compares the director with the values kept from the frame before,
 * then advances the animation, so a line queued while nothing shows is taken up in that same
 * frame.
 */
#include "scenes/RunBanners.h"

#include <algorithm>
#include <utility>

#include "cannon/CanonMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "run/Score1.h"
#include "scenes/ObjectNames.h"
#include "texts/Texts.h"

void RunBanners::Start() {
  if (const platform::Ref<platform::GameObject> data = platform::GameObject::Find(object_names::kStatsTable))
    director_ = data->GetComponent<Score1>();
  // The starting level counts as already seen, so it raises no banner.
  if (director_) level_ = director_->nivelActual();
  if (text) baseSize_ = text->fontSize;
  if (back) backAlpha_ = back->color.a;
  animate(0.0f);
}

void RunBanners::Queue(std::string line) {
  queue_.push_back(std::move(line));
}

void RunBanners::watchDirector() {
  if (!director_) return;
  const int level = director_->nivelActual();
  const bool boss = director_->bossSpawned && !director_->eliminado;
  const bool alive = static_cast<bool>(platform::Engine::current().FindObjectOfType<CanonMovement>());
  if (alive && level > level_) Queue(Texts::Fill("banner.levelUp", {{"level", std::to_string(level)}}));
  if (alive && boss && !boss_) Queue(Texts::Get("banner.boss"));
  // Kept even when no cannon is found, so a change missed then is not announced later.
  level_ = level;
  boss_ = boss;
}

void RunBanners::LateUpdate() {
  watchDirector();
  // Game time: a paused run holds its banner.
  animate(platform::Time::deltaTime());
}

RunBanners::Look RunBanners::LookAt(float age) noexcept {
  // Grows in, stays, then fades.
  if (age < kInSeconds) {
    const float alpha = age / kInSeconds;
    return {alpha, 0.6f + 0.4f * alpha};
  }
  if (age < kInSeconds + kStaySeconds) return {1.0f, 1.0f};
  // At age 1.925 the fade is 0.175 of 0.35 seconds in, giving an alpha of 0.5.
  return {std::max(0.0f, 1.0f - (age - kInSeconds - kStaySeconds) / kOutSeconds), 1.0f};
}

void RunBanners::animate(float dt) {
  if (showing_.empty() && !queue_.empty()) {
    showing_ = std::move(queue_.front());
    queue_.pop_front();
    age_ = 0.0f;
  } else if (!showing_.empty()) {
    age_ += dt;
    // The next line waits for the following call, so one blank frame separates two banners.
    if (Done(age_)) showing_.clear();
  }
  const Look look = showing_.empty() ? Look{} : LookAt(age_);
  const float alpha = look.alpha;
  const float grow = look.grow;
  if (text) {
    text->text = showing_;
    text->color.a = alpha;
    text->fontSize = std::max(1, static_cast<int>(static_cast<float>(baseSize_) * grow));
  }
  if (back) back->color.a = backAlpha_ * alpha;
}
