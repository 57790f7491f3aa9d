#include "app/windowed/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "menus/MenuButton.h"
#include "menus/UpgradeButon.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "scenes/DialogButton.h"
#include "scenes/FrontEndButton.h"
#include "scenes/MenuKeys.h"
#include "scenes/ObjectNames.h"
#include "scenes/ScoreButton.h"
#include "scenes/SettingsButton.h"

using platform::GameObject;
using platform::Vector2;

namespace {

// The run's own buttons have keys of their own (Escape pauses) and make no sense to walk through.
bool keyboardOwnsIt(const GameObject& o) {
  return o.name == object_names::kPauseButton || o.name == object_names::kCameraButton;
}

// Buttons that end, restart or erase what the player has: never where a menu's highlight starts, so a
// Return pressed out of habit cannot throw a run or a saved game away.
bool leavesOrRestarts(const GameObject& o) {
  return o.name == object_names::kQuit || o.name == object_names::kRestart ||
         o.name == object_names::kEraseAll;
}

// A button that only opens a panel (the settings, the medals) is a side trip, not the menu's action: the
// highlight starts past it, so Return at once on the title still plays.
bool opensPanel(const GameObject& o) {
  const platform::Ref<DialogButton> b = o.GetComponent<DialogButton>();
  const platform::Ref<ScoreButton> board = o.GetComponent<ScoreButton>();
  return (b && b->opens) || (board && board->action == ScoreAsk::OpenBoard);
}

// The name's field in the question whether to share scores: the keys that edit a name are its own.
bool isTextField(const GameObject& o) {
  const platform::Ref<ScoreButton> b = o.GetComponent<ScoreButton>();
  return b && b->action == ScoreAsk::EditName;
}

// The front end's own entries (the daily run, VER, export and import) are reachable, but the highlight
// starts on the menu's own main choice (JUGAR) as it did before they were there.
bool startsHere(const GameObject& o) {
  return !leavesOrRestarts(o) && !opensPanel(o) && !o.GetComponent<FrontEndButton>();
}

// Every kind of button a tap on a menu presses.
template <typename Visit>
void eachButton(platform::Engine& engine, Visit visit) {
  for (auto* b : engine.FindObjectsOfType<MenuButton>()) visit(*b);
  for (auto* b : engine.FindObjectsOfType<UpgradeButon>()) visit(*b);
  for (auto* b : engine.FindObjectsOfType<DialogButton>()) visit(*b);
  for (auto* b : engine.FindObjectsOfType<FrontEndButton>()) visit(*b);
  // The settings' rows (the title's panel, the pause menu's sound and full screen).
  for (auto* b : engine.FindObjectsOfType<SettingsButton>()) visit(*b);
  // TABLA, its board's tabs and rows, and the question whether to share scores.
  for (auto* b : engine.FindObjectsOfType<ScoreButton>()) visit(*b);
}

}  // namespace

void MenuFocus::beginFrame() {
  if (pressing_) {
    engine_.input().pointerUp(kPointer, pressedAt_);
    pressing_ = false;
  }
  followMenu();
}

std::vector<platform::ObjectId> MenuFocus::activeButtons() const {
  std::vector<platform::ObjectId> ids;
  eachButton(engine_, [&](platform::Component& b) { ids.push_back(b.gameObject().id()); });
  return ids;
}

void MenuFocus::followMenu() {
  std::vector<platform::ObjectId> now = activeButtons();
  if (now == menu_) return;
  menu_ = std::move(now);
  // A new menu: the highlight waits for the first menu key, on the menu's first safe button.
  shown_ = false;
  focus_ = {};
  const std::vector<GameObject*> all = buttons();
  const auto safe = std::find_if(all.begin(), all.end(), [](const GameObject* o) { return startsHere(*o); });
  if (safe != all.end()) {
    focus_ = (*safe)->id();
  } else if (!all.empty()) {
    focus_ = all.front()->id();
  }
}

bool MenuFocus::menuMode() const {
  return MenuKeys::MenuUp(engine_);
}

std::vector<GameObject*> MenuFocus::buttons() const {
  std::vector<GameObject*> out;
  const platform::UiSystem& ui = engine_.module<platform::UiSystem>();
  std::vector<platform::Component*> candidates;
  eachButton(engine_, [&](platform::Component& b) { candidates.push_back(&b); });
  for (platform::Component* c : candidates) {
    GameObject& o = c->gameObject();
    if (keyboardOwnsIt(o) || std::find(out.begin(), out.end(), &o) != out.end()) continue;
    const auto centre = ui.screenCenterOf(o);
    // Only what a tap at its centre would reach: a button under a menu panel is out of play.
    if (centre && ui.targetAt(*centre) == &o) out.push_back(&o);
  }
  std::sort(out.begin(), out.end(), [&](GameObject* a, GameObject* b) {
    const Vector2 pa = *ui.screenCenterOf(*a);
    const Vector2 pb = *ui.screenCenterOf(*b);
    // Screen y grows upwards: higher rows come first; a row is what shares a band of a few pixels.
    if (std::abs(pa.y - pb.y) > 4.0f) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  return out;
}

const GameObject* MenuFocus::highlighted() const {
  if (!shown_ || !menuMode()) return nullptr;
  GameObject* o = engine_.resolve(focus_);
  if (o == nullptr) return nullptr;
  const std::vector<GameObject*> all = buttons();
  return std::find(all.begin(), all.end(), o) != all.end() ? o : nullptr;
}

bool MenuFocus::onTextField() const {
  const GameObject* o = highlighted();
  return o == nullptr || isTextField(*o);
}

bool MenuFocus::keyDown(const std::string& key) {
  const bool back = key == "up" || key == "left";
  const bool forward = key == "down" || key == "right" || key == "tab";
  const bool press = key == "return" || key == "space";
  if ((!back && !forward && !press) || !menuMode()) return false;
  // A menu may have opened since the last frame (Escape and Return in one go).
  followMenu();
  const std::vector<GameObject*> all = buttons();
  if (all.empty()) return false;
  GameObject* current = engine_.resolve(focus_);
  auto at = std::find(all.begin(), all.end(), current);
  if (!shown_ || at == all.end()) {
    // The first menu key only shows where the highlight is: the menu's first safe button.
    if (at == all.end()) at = all.begin();
    shown_ = true;
    focus_ = (*at)->id();
    if (!press) return true;
  } else if (back || forward) {
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    const std::ptrdiff_t i = ((at - all.begin()) + (back ? n - 1 : 1)) % n;
    focus_ = all[static_cast<std::size_t>(i)]->id();
    return true;
  }
  if (pressing_) engine_.input().pointerUp(kPointer, pressedAt_);
  pressedAt_ = *engine_.module<platform::UiSystem>().screenCenterOf(**at);
  engine_.input().pointerDown(kPointer, pressedAt_);
  pressing_ = true;
  return true;
}
