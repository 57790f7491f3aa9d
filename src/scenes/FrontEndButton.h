#pragma once

#include <cstdint>

#include "platform/core/Component.h"

/// What a button that belongs to the front end asks for (a headless game has none of these).
enum class FrontEndAsk : std::uint8_t { WatchLast, WatchBest, DailyRun, ExportBest, ImportReplay };

/// A button whose work is the front end's: watching a replay, starting the daily run, handing a replay
/// out or taking one in. Its release only
/// notes the ask; the front end takes it after the frame.
class FrontEndButton : public platform::Component {
 public:
  FrontEndAsk action = FrontEndAsk::WatchLast;

  void OnPointerUp(platform::PointerEvent& event) override;
  /// Whether it was released since the last call.
  [[nodiscard]] bool TakeAsked() noexcept;

 private:
  bool asked_ = false;
};
