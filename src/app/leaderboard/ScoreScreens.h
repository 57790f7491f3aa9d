#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/leaderboard/ScoreClient.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
struct Replay;
class SaveNoticeLabel;

/// What a windowed game shows of the score service: the question whether to share scores and under
/// what name (asked the first time a finished run could be sent, and again from the settings panel),
/// the title's TABLA button and its screen (the day's and the all-time board, the player's own place,
/// a watched run downloaded and played through the replay viewer), and a line told once for a run the
/// board took or refused. Nothing is sent until the player said yes. Without a client (no address
/// configured) the board says so and no question is asked.
class ScoreScreens {
 public:
  /// The player's choice, kept by the front end beside its sound and language settings.
  struct Sharing {
    enum class State : std::uint8_t { Unasked, Yes, No };
    State state = State::Unasked;
    std::string name;
  };
  struct Hooks {
    std::function<Sharing()> load;
    std::function<void(const Sharing&)> keep;
    /// Plays a replay in the game; false with the reason when it does not read.
    std::function<bool(const std::vector<std::uint8_t>&, std::string&)> watch;
    /// The UTC day of the daily run (yyyymmdd).
    std::function<std::uint32_t()> today;
    /// Seconds on a steady clock (for the notices).
    std::function<double()> clock;
  };

  static constexpr std::size_t kMostNameCharacters = 20;

  ScoreScreens(platform::Engine& engine, std::unique_ptr<ScoreClient> client, Hooks hooks);
  ~ScoreScreens();
  ScoreScreens(const ScoreScreens&) = delete;
  ScoreScreens& operator=(const ScoreScreens&) = delete;

  /// A run ended and was recorded: a finished one goes to the board if the player shares scores, or
  /// waits for the answer to the question.
  void runEnded(const Replay& replay, const std::vector<std::uint8_t>& bytes);
  /// Call after each engine frame: takes the buttons' asks and fills the screens in.
  void afterFrame();

  /// The settings panel's row.
  [[nodiscard]] std::string settingsValue() const;
  /// Puts the question now, over the title (the settings panel's row).
  void openQuestion();
  [[nodiscard]] bool questionOpen() const;
  [[nodiscard]] bool boardOpen() const;

  /// While the question is open, typed text goes to the name, at its caret.
  [[nodiscard]] bool wantsText() const { return questionOpen(); }
  void typed(const std::string& utf8);
  /// The whole name as a text field holds it (the browser's input on a phone); the caret goes to its end.
  void setTyped(const std::string& utf8);
  /// Backspace: the character before the caret.
  void erase();
  /// Delete: the character after the caret.
  void eraseAfter();
  /// The caret moves `characters` to the right (left when negative), within the name.
  void moveCaret(int characters);
  /// Home and End.
  void caretToStart();
  void caretToEnd();
  /// Where the caret is, in bytes into typedName().
  [[nodiscard]] std::size_t caret() const noexcept { return caret_; }
  /// Return: answers yes. False when the question is not open.
  bool enter();
  /// Escape: leaves the question (asked again next time) or the board. False when neither is open.
  bool escape();
  [[nodiscard]] const std::string& typedName() const noexcept { return typed_; }
  [[nodiscard]] const Sharing& sharing() const noexcept { return sharing_; }
  /// The line told now, or empty.
  [[nodiscard]] const std::string& notice() const noexcept { return notice_; }
  [[nodiscard]] ScoreClient* client() noexcept { return client_.get(); }

  /// Why `name` cannot go on the board (as the player's words), or empty.
  [[nodiscard]] static std::string NameProblem(const std::string& name);
  /// yyyymmdd as the service's "YYYY-MM-DD".
  [[nodiscard]] static std::string DayText(std::uint32_t day);

 private:
  struct Shown;
  void takeAsks();
  void answer(bool share);
  void openBoard();
  void closeBoard();
  void fetchBoards();
  void watchEntry(int index);
  void fillQuestion();
  void fillBoard();
  void showNotice(const std::string& text);
  void updateNotice();
  void addTitleButton();

  platform::Engine& engine_;
  std::unique_ptr<ScoreClient> client_;
  Hooks hooks_;
  Sharing sharing_;
  std::optional<std::vector<std::uint8_t>> pending_;
  platform::Ref<platform::GameObject> question_;
  std::string typed_;
  /// Bytes into typed_, always at the start of a character.
  std::size_t caret_ = 0;
  bool nameRefused_ = false;
  platform::Ref<platform::GameObject> board_;
  std::unique_ptr<Shown> shown_;
  int sceneHandle_ = -1;
  std::string notice_;
  double noticeUntil_ = 0.0;
  platform::Ref<SaveNoticeLabel> noticeLabel_;
};
