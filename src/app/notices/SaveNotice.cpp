#include "app/notices/SaveNotice.h"

#include <utility>

#include "app/notices/SaveTexts.h"
#include "platform/core/Engine.h"
#include "texts/Texts.h"

namespace {

// The player's words for the store's reason; the reason itself is already in the log.
const char* noticeKey(const std::string& reason) {
  if (reason.rfind("another copy of the game", 0) == 0) return "notice.saveLocked";
  if (reason == SaveTexts::kAnotherTab) return "notice.anotherTab";
  if (reason == SaveTexts::kStorageFull) return "notice.storageFull";
  if (reason == SaveTexts::kNoStorage) return "notice.noStorage";
  if (reason == SaveTexts::kNoHome) return "notice.noHome";
  return "notice.saveFailed";
}

}  // namespace

void SaveNotice::tell(std::string line) {
  told_ = std::move(line);
  toldUntil_ = -1.0;
}

void SaveNotice::update() {
  const double now = engine_.time().realtime;
  if (!told_.empty() && toldUntil_ < 0.0) toldUntil_ = now + kToldSeconds;
  if (!told_.empty() && now >= toldUntil_) told_.clear();
  const auto& problem = engine_.prefs().saveProblem();
  if (!problem && told_.empty()) {
    if (SaveNoticeLabel* label = label_.get()) engine_.Destroy(label->gameObject());
    label_ = nullptr;
    shown_.clear();
    return;
  }
  shown_ = problem ? Texts::Get(noticeKey(*problem)) : told_;
  // A scene load takes the label away with its scene: the next frame puts one in the new scene.
  if (!label_) label_ = engine_.CreateObject("SaveNotice").AddComponent<SaveNoticeLabel>();
  label_->text = shown_;
  label_->overMenu = engine_.activeScene().name != "Scene1";
}
