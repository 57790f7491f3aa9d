#pragma once

#include <cstdint>

#include "platform/core/Component.h"

/// What a button of the score screens asks the front end (the board and sharing are the front end's:
/// a headless game has none of them).
enum class ScoreAsk : std::uint8_t {
  OpenBoard,
  CloseBoard,
  DailyBoard,
  AllBoard,
  WatchEntry,
  Share,
  NoShare,
  EditName
};

/// A button of the board screen or of the question whether to share scores. Its release only notes the
/// ask; the front end takes it after the frame.
class ScoreButton : public platform::Component {
 public:
  ScoreAsk action = ScoreAsk::OpenBoard;
  /// Which row, for a row's button.
  int index = 0;

  void OnPointerUp(platform::PointerEvent& event) override;
  /// Whether it was released since the last call.
  [[nodiscard]] bool TakeAsked() noexcept;

 private:
  bool asked_ = false;
};
