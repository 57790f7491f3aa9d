#include "app/common/SaveNotice.h"

#include "platform/core/Engine.h"
#include "platform/log/TextExcerpt.h"

void SaveNotice::update() {
  const auto& problem = engine_.prefs().saveProblem();
  if (!problem) {
    if (SaveNoticeLabel* label = label_.get()) engine_.Destroy(label->gameObject());
    label_ = nullptr;
    shown_.clear();
    return;
  }
  shown_ = "progress cannot be saved: " + platform::TextExcerpt::Of(*problem, 120);
  // A scene load takes the label away with its scene: the next frame puts one in the new scene.
  if (!label_) label_ = engine_.CreateObject("SaveNotice").AddComponent<SaveNoticeLabel>();
  label_->text = shown_;
}
