/*
 * Runs the share question, the board screen and the passing notice on top of ScoreClient.
 * runEnded() submits a run, holds it in pending_ until the question is answered, or ignores it,
 * depending on sharing_. afterFrame() drives the rest in a fixed order: client answers, scene
 * changes, the question, button asks, then the board's texts and the notice. Fetch callbacks write
 * into shown_, which fillBoard() reads each frame while the board is open, and a generation number
 * there keeps late answers out. The typing methods edit typed_ and caret_ together and redraw
 * through fillQuestion().
 */
#include "app/leaderboard/ScoreScreens.h"

#include <algorithm>

#include "app/notices/SaveNoticeLabel.h"
#include "app/replay/Replay.h"
#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/ui/Text.h"
#include "scenes/BoardPanel.h"
#include "scenes/ObjectNames.h"
#include "scenes/ScoreButton.h"
#include "scenes/SharePanel.h"
#include "scenes/TitleScene.h"
#include "texts/Texts.h"

using platform::GameObject;
using platform::Ref;
using platform::Text;

namespace {

constexpr double kNoticeSeconds = 6.0;

// A UTF-8 continuation byte has the bits 10xxxxxx, so its top two bits read 2: 0xA9 gives 2, while
// 'a' (0x61) gives 1 and a lead byte such as 0xC3 gives 3.
bool continuation(char c) {
  return (static_cast<unsigned char>(c) >> 6) == 2;
}

// Counts the bytes that start a character, so "José", five bytes long, counts as 4.
std::size_t characters(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !continuation(c); }));
}

// Takes off spaces alone, not tabs or other blanks. For "  Ana " first is 2 and the last non-space
// is 4, so three characters from 2 are kept. A text of nothing but spaces has to return early, as
// there is no first position to cut from.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Walks a path one name at a time: "CampoNombre/Text" finds the child CampoNombre, then Text below
// it. The result is null when a step is missing or the last object has no Text.
Text* textOf(GameObject& parent, const std::string& path) {
  platform::Transform* t = &parent.transform();
  std::size_t from = 0;
  while (t && from <= path.size()) {
    const std::size_t slash = path.find('/', from);
    t = t->Find(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return t ? t->gameObject().GetComponent<Text>().get() : nullptr;
}

void setText(GameObject& parent, const std::string& path, const std::string& text) {
  // A path that leads nowhere is passed over silently, and an equal text is not assigned again,
  // which matters as fillBoard() comes here each frame.
  if (Text* t = textOf(parent, path); t && t->text != text) t->text = text;
}

}  // namespace

/// What the board screen holds: both boards as they came, and what is being fetched.
struct ScoreScreens::Shown {
  bool daily = true;
  // In these arrays 0 is the day's board and 1 the all-time one; fetchBoards(), watchEntry() and
  // fillBoard() all count on that order.
  std::optional<ServiceAnswers::Board> boards[2];
  std::string why[2];
  bool loading[2] = {false, false};
  bool downloading = false;
  std::string watchWhy;
  /// Answers for a board screen closed since are dropped.
  int generation = 0;
};

ScoreScreens::ScoreScreens(platform::Engine& engine, std::unique_ptr<ScoreClient> client, Hooks hooks)
    : engine_(engine),
      client_(std::move(client)),
      hooks_(std::move(hooks)),
      shown_(std::make_unique<Shown>()) {
  if (hooks_.load) sharing_ = hooks_.load();
  if (sharing_.state == Sharing::State::Yes && NameProblem(sharing_.name).size() > 0) {
    // A kept name that is no name (an edited file): ask again rather than send it.
    sharing_.state = Sharing::State::Unasked;
  }
}

ScoreScreens::~ScoreScreens() = default;

std::string ScoreScreens::NameProblem(const std::string& name) {
  // The limit applies to the name without its outer spaces, the same form answer() keeps and
  // sends.
  const std::string t = trimmed(name);
  if (t.empty()) return Texts::Get("scores.nameEmpty");
  if (characters(t) > kMostNameCharacters) return Texts::Get("scores.nameHint");
  return "";
}

std::string ScoreScreens::DayText(std::uint32_t day) {
  const std::string d = std::to_string(day);
  // Eight digits are needed for the cuts below: 20270102 becomes "2027-01-02", and 0, which stands
  // in when there is no `today` hook, gives an empty text.
  if (d.size() != 8) return "";
  return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2);
}

void ScoreScreens::runEnded(const Replay& replay, const std::vector<std::uint8_t>& bytes) {
  // Only a run played to its end goes to the board: one left from the pause menu is no score.
  if (!client_ || replay.result.end != RunRecorder::End::Defeat) return;
  switch (sharing_.state) {
    case Sharing::State::Yes:
      client_->submit(sharing_.name, bytes);
      break;
    case Sharing::State::Unasked:
      // One run is held at most: another that ends before the question is answered replaces it.
      pending_ = bytes;
      break;
    case Sharing::State::No:
      break;
  }
}

std::string ScoreScreens::settingsValue() const {
  switch (sharing_.state) {
    case Sharing::State::Yes:
      return Texts::Fill("settings.scoresOn", {{"name", sharing_.name}});
    case Sharing::State::No:
      return Texts::Get("settings.off");
    case Sharing::State::Unasked:
      break;
  }
  return Texts::Get("settings.scoresUnasked");
}

bool ScoreScreens::questionOpen() const {
  return static_cast<bool>(question_);
}

bool ScoreScreens::boardOpen() const {
  return static_cast<bool>(board_);
}

void ScoreScreens::openQuestion() {
  if (question_) return;
  GameObject* canvas = nullptr;
  // After a game the panel goes beside the game-over menu, under the same parent; otherwise it
  // goes on the title menu. With neither in the scene the question stays closed, and pending_ is
  // left as it was.
  if (const Ref<GameObject> over = engine_.Find(object_names::kGameOverMenu);
      over && over->transform().parent()) {
    canvas = &over->transform().parent()->gameObject();
  } else if (const Ref<GameObject> title = engine_.Find(object_names::kTitleMenu)) {
    canvas = title.get();
  }
  if (!canvas) return;
  question_ = SharePanel::Build(*canvas);
  typed_ = sharing_.name;
  caret_ = typed_.size();
  nameRefused_ = false;
  fillQuestion();
}

void ScoreScreens::typed(const std::string& utf8) {
  if (!question_) return;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes the character has: 0xC3 >> 5 is 6, so 2; 0xE2 >> 4 is 14,
    // so 3; 0xF0 >> 3 is 30, so 4. Whole characters are inserted so that the caret does not land
    // inside one.
    const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    const std::string one = utf8.substr(i, len);
    i += len;
    // Control characters never go into a name; past the longest name nothing more is taken.
    if ((len == 1 && (c < 0x20 || c == 0x7f)) || characters(typed_) >= kMostNameCharacters) continue;
    typed_.insert(caret_, one);
    caret_ += one.size();
  }
  nameRefused_ = false;
  fillQuestion();
}

void ScoreScreens::setTyped(const std::string& utf8) {
  typed_.clear();
  caret_ = 0;
  typed(utf8);
}

void ScoreScreens::erase() {
  if (!question_ || caret_ == 0) return;
  // moveCaret() finds where the previous character starts, and the bytes from there to the old
  // caret go. With "José" and the caret at 5, it moves to 3 and two bytes are erased.
  const std::size_t end = caret_;
  moveCaret(-1);
  typed_.erase(caret_, end - caret_);
  fillQuestion();
}

void ScoreScreens::eraseAfter() {
  if (!question_ || caret_ >= typed_.size()) return;
  // The caret is moved only to measure the next character, then put back where it was.
  const std::size_t start = caret_;
  moveCaret(1);
  typed_.erase(start, caret_ - start);
  caret_ = start;
  fillQuestion();
}

void ScoreScreens::moveCaret(int characters) {
  if (!question_) return;
  // Each step crosses one whole character: the inner loop goes on past continuation bytes until a
  // character's start or an end of the name. Steps beyond either end are dropped.
  for (; characters < 0 && caret_ > 0; ++characters) {
    do {
      --caret_;
    } while (caret_ > 0 && continuation(typed_[caret_]));
  }
  for (; characters > 0 && caret_ < typed_.size(); --characters) {
    do {
      ++caret_;
    } while (caret_ < typed_.size() && continuation(typed_[caret_]));
  }
  fillQuestion();
}

void ScoreScreens::caretToStart() {
  caret_ = 0;
  fillQuestion();
}

void ScoreScreens::caretToEnd() {
  caret_ = typed_.size();
  fillQuestion();
}

bool ScoreScreens::enter() {
  if (!question_) return false;
  answer(true);
  return true;
}

bool ScoreScreens::escape() {
  // The question comes before the board, so one press closes one of them.
  if (question_) {
    // Not now: nothing is kept, and the next finished run asks again.
    engine_.Destroy(*question_);
    question_ = nullptr;
    // Without this, afterFrame() would open the question again on the next frame while the
    // game-over menu is up.
    pending_.reset();
    return true;
  }
  if (board_) {
    closeBoard();
    return true;
  }
  return false;
}

void ScoreScreens::answer(bool share) {
  if (share) {
    if (!NameProblem(typed_).empty()) {
      // The question stays open and pending_ is untouched, so the run can still go once the name
      // is corrected.
      nameRefused_ = true;
      fillQuestion();
      return;
    }
    sharing_ = {Sharing::State::Yes, trimmed(typed_)};
  } else {
    // The name is left in place, so a question opened later starts with it.
    sharing_.state = Sharing::State::No;
  }
  if (hooks_.keep) hooks_.keep(sharing_);
  platform::Debug::Log(std::string("scores: sharing ") + (share ? "on" : "off"));
  if (share && pending_ && client_) client_->submit(sharing_.name, std::move(*pending_));
  // Needed after a submit too: a moved-from optional still counts as holding a value, and
  // afterFrame() would ask again.
  pending_.reset();
  if (question_) engine_.Destroy(*question_);
  question_ = nullptr;
}

void ScoreScreens::afterFrame() {
  if (client_) {
    // Answers arrive inside this call, so the boards and notices they bring are drawn further down
    // in the same frame.
    client_->update();
    for (const std::string& line : client_->takeNotices()) showNotice(line);
  }
  const platform::Scene& scene = engine_.activeScene();
  // The handle differs once per scene change, so the button is added on arriving at the title and
  // not looked for again each frame.
  if (scene.handle != sceneHandle_) {
    sceneHandle_ = scene.handle;
    if (scene.name == TitleScene::kName) addTitleButton();
  }
  if (scene.name == TitleScene::kName) {
    // Made after the title's settings and medals panels, it would sit over them: it steps aside while
    // one is open.
    if (const Ref<GameObject> menu = engine_.Find(object_names::kTitleMenu)) {
      if (platform::Transform* b = menu->transform().Find(object_names::kBoardButton)) {
        const bool shown = !engine_.Find(object_names::kSettingsPanel) && !engine_.Find("PanelMedallas");
        if (b->gameObject().activeSelf() != shown) b->gameObject().SetActive(shown);
      }
    }
  }
  // A run can wait here over several frames, as the question is put only while the game-over menu
  // exists.
  if (pending_ && !question_ && client_ && engine_.Find(object_names::kGameOverMenu)) openQuestion();
  takeAsks();
  if (board_) fillBoard();
  updateNotice();
}

void ScoreScreens::addTitleButton() {
  const Ref<GameObject> menu = engine_.Find(object_names::kTitleMenu);
  if (menu && !menu->transform().Find(object_names::kBoardButton)) BoardPanel::AddTitleButton(*menu);
}

void ScoreScreens::takeAsks() {
  for (ScoreButton* b : engine_.FindObjectsOfType<ScoreButton>()) {
    if (!b->TakeAsked()) continue;
    switch (b->action) {
      case ScoreAsk::OpenBoard:
        openBoard();
        break;
      case ScoreAsk::CloseBoard:
        closeBoard();
        break;
      case ScoreAsk::DailyBoard:
      case ScoreAsk::AllBoard:
        shown_->daily = b->action == ScoreAsk::DailyBoard;
        // fillBoard() shows watchWhy ahead of a board's own messages, so a failed replay's reason
        // would otherwise follow the player to the other tab.
        shown_->watchWhy.clear();
        break;
      case ScoreAsk::WatchEntry:
        watchEntry(b->index);
        return;
      case ScoreAsk::Share:
        answer(true);
        return;
      case ScoreAsk::NoShare:
        answer(false);
        return;
      case ScoreAsk::EditName:
        break;
    }
  }
}

void ScoreScreens::openBoard() {
  if (board_) return;
  const Ref<GameObject> canvas = engine_.Find(object_names::kTitleMenu);
  if (!canvas) return;
  board_ = BoardPanel::Build(*canvas);
  shown_->daily = true;
  fetchBoards();
  fillBoard();
}

void ScoreScreens::closeBoard() {
  if (board_) engine_.Destroy(*board_);
  board_ = nullptr;
  // Answers still on their way carry the old number and are dropped when they come.
  ++shown_->generation;
}

void ScoreScreens::fetchBoards() {
  Shown& s = *shown_;
  // Each opening takes a new number. If the first opening is 1, closing makes it 2 and reopening
  // 3, so answers meant for 1 cannot fill the new screen.
  const int generation = ++s.generation;
  // A download cut off by closing the board has its answer dropped, so nothing else would clear
  // this flag.
  s.downloading = false;
  s.watchWhy.clear();
  for (int i = 0; i < 2; ++i) {
    s.boards[i].reset();
    s.why[i].clear();
    s.loading[i] = client_ != nullptr;
  }
  if (!client_) return;
  // Runs that waited go now too: the player is looking at the boards.
  client_->retrySoon();
  // The name may still be kept after the player said no, so the state decides whether it goes into
  // the request.
  const std::string player = sharing_.state == Sharing::State::Yes ? sharing_.name : "";
  const std::string days[2] = {DayText(hooks_.today ? hooks_.today() : 0), ""};
  for (int i = 0; i < 2; ++i) {
    client_->fetchBoard(
        days[i], player,
        [this, i, generation](std::optional<ServiceAnswers::Board> board, const std::string& why) {
          if (shown_->generation != generation) return;
          shown_->loading[i] = false;
          shown_->boards[i] = std::move(board);
          shown_->why[i] = why;
        });
  }
}

void ScoreScreens::watchEntry(int index) {
  Shown& s = *shown_;
  const auto& board = s.boards[s.daily ? 0 : 1];
  // The index comes from a button's row, and the board shown may be missing or have fewer entries
  // than the panel has rows.
  if (!client_ || !board || index < 0 || static_cast<std::size_t>(index) >= board->entries.size()) return;
  const std::string path = board->entries[static_cast<std::size_t>(index)].replay;
  if (path.empty() || s.downloading) return;
  s.downloading = true;
  s.watchWhy.clear();
  // Read but not raised: changing tabs keeps the download going, while closing the board drops it.
  const int generation = s.generation;
  client_->fetchReplay(
      path, [this, generation](std::optional<std::vector<std::uint8_t>> bytes, const std::string& why) {
        if (shown_->generation != generation) return;
        shown_->downloading = false;
        if (!bytes) {
          shown_->watchWhy = why;
          return;
        }
        std::string problem;
        if (!hooks_.watch || !hooks_.watch(*bytes, problem)) {
          platform::Debug::Log("scores: a board's replay does not play: " + problem);
          shown_->watchWhy = problem;
          return;
        }
        // The viewer takes the screen; the board closes with the title.
        board_ = nullptr;
        // closeBoard() is not called on this path, so the number is raised here to drop board
        // answers that are still coming.
        ++shown_->generation;
      });
}

void ScoreScreens::fillQuestion() {
  if (!question_) return;
  GameObject& q = *question_;
  // The caret: an underscore after the name, a bar inside it.
  const std::string shown =
      caret_ >= typed_.size() ? typed_ + "_" : typed_.substr(0, caret_) + "|" + typed_.substr(caret_);
  setText(q, "CampoNombre/Text", shown);
  setText(q, "AvisoNombre", nameRefused_ ? NameProblem(typed_) : Texts::Get("scores.nameHint"));
}

// board_ must be set, as it is used unchecked; both callers see to that.
void ScoreScreens::fillBoard() {
  GameObject& b = *board_;
  const Shown& s = *shown_;
  const int which = s.daily ? 0 : 1;
  const auto& board = s.boards[which];
  std::string message;
  // The first case that applies wins, so a download or its failure hides the loading and error
  // lines of the board beneath.
  if (!client_) {
    message = Texts::Get("scores.noService");
  } else if (s.downloading) {
    message = Texts::Get("board.downloading");
  } else if (!s.watchWhy.empty()) {
    message = s.watchWhy;
  } else if (s.loading[which]) {
    message = Texts::Get("board.loading");
  } else if (!board) {
    message = s.why[which];
  } else if (!notice_.empty()) {
    // Over the board, the line told once goes where the board speaks.
    message = notice_;
  } else if (board->entries.empty()) {
    message = Texts::Get("board.empty");
  }
  setText(b, "MensajeTabla", message);
  for (int i = 0; i < BoardPanel::kRows; ++i) {
    const std::string n = std::to_string(i);
    platform::Transform* row = b.transform().Find("FilaTabla" + n);
    if (!row) continue;
    // Rows past the last entry are written as well, with an empty text and no watch button, so
    // nothing remains from the other tab's longer list.
    const bool has = board && static_cast<std::size_t>(i) < board->entries.size();
    const ServiceAnswers::Entry* e = has ? &board->entries[static_cast<std::size_t>(i)] : nullptr;
    setText(row->gameObject(), "TextoTabla" + n,
            e ? Texts::Fill("board.row", {{"rank", std::to_string(e->rank)},
                                          {"name", e->name},
                                          {"points", std::to_string(e->points)},
                                          {"level", std::to_string(e->level)}})
              : "");
    if (platform::Transform* watch = row->Find("VerTabla" + n)) {
      const bool shown = e && !e->replay.empty();
      if (watch->gameObject().activeSelf() != shown) watch->gameObject().SetActive(shown);
    }
  }
  std::string mine;
  // The sharing state is looked at first: without it fetchBoards() sends no player, and a missing
  // place would wrongly read as not being on the board.
  if (client_ && board) {
    if (sharing_.state != Sharing::State::Yes) {
      mine = Texts::Get("board.notSharing");
    } else if (board->player) {
      mine = Texts::Fill("board.mine", {{"rank", std::to_string(board->player->rank)},
                                        {"points", std::to_string(board->player->points)}});
    } else {
      mine = Texts::Get("board.notOn");
    }
  }
  setText(b, "TuPuesto", mine);
  // The tab shown is bright, the other dim.
  for (const auto& [tab, on] :
       {std::pair{"TablaHoy/Text", s.daily}, std::pair{"TablaSiempre/Text", !s.daily}}) {
    if (Text* t = textOf(b, tab)) {
      const platform::Color want = on ? platform::Color::white() : platform::Color{0.35f, 0.2f, 0.05f, 1.0f};
      if (!(t->color == want)) t->color = want;
    }
  }
}

void ScoreScreens::showNotice(const std::string& text) {
  // There is no queue: a newer line replaces the current one and starts its six seconds afresh, so
  // of several taken in one frame the last is seen.
  notice_ = text;
  noticeUntil_ = (hooks_.clock ? hooks_.clock() : 0.0) + kNoticeSeconds;
}

void ScoreScreens::updateNotice() {
  const double now = hooks_.clock ? hooks_.clock() : 0.0;
  if (!notice_.empty() && now >= noticeUntil_) notice_.clear();
  // While the board is open, fillBoard() can show the line itself, so the label goes. The time
  // keeps running, and closing the board early brings the label back for what is left.
  if (notice_.empty() || board_) {
    if (SaveNoticeLabel* label = noticeLabel_.get()) engine_.Destroy(label->gameObject());
    noticeLabel_ = nullptr;
    return;
  }
  // A scene load takes the label with it: the next frame puts one in the new scene.
  if (!noticeLabel_) {
    noticeLabel_ = engine_.CreateObject("AvisoTabla").AddComponent<SaveNoticeLabel>();
    noticeLabel_->color = platform::Color{1.0f, 0.9f, 0.4f, 1.0f};
  }
  noticeLabel_->overMenu = engine_.activeScene().name != "Scene1";
  if (noticeLabel_->text != notice_) noticeLabel_->text = notice_;
}
