#pragma once

#include "platform/core/Component.h"

/// A question put in front of a button that cannot be undone ("erase everything?"): the dialog object
/// carries the real button and a way back. It is built open, so the buttons in it start with the rest of
/// the scene, and closes itself in its first frame; `DialogButton`s open and close it.
class ConfirmDialog : public platform::Component {
 public:
  void Open();
  void Close();
  [[nodiscard]] bool isOpen() const noexcept { return open_; }
  /// Times it was opened or closed by a button: each is a click the player heard.
  [[nodiscard]] long long clicks() const noexcept { return clicks_; }

  void Update() override;

 private:
  bool open_ = false;
  long long clicks_ = 0;
};
