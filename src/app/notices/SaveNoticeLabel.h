#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

/// The line at the top of the screen that tells the player their progress is not being saved.
class SaveNoticeLabel : public platform::Component {
 public:
  std::string text;
  /// On a menu scene (the title, the workshop) the line keeps to the band above the scene's heading;
  /// in a run it sits under the top row of labels.
  bool overMenu = false;
  /// A warning's red unless told otherwise.
  platform::Color color{1.0f, 0.3f, 0.2f, 1.0f};

  void OnGUI() override;

 private:
  // The wrapped lines, worked out again only when the text or the screen changes.
  std::vector<std::string> lines_;
  std::string wrappedFor_;
  float wrappedWidth_ = 0.0f;
};
