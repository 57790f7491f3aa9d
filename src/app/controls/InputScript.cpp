/*
 * Parses input script text into a list of events sorted by time. Each line loses its comment, is
 * split into words at white space, and is checked as a time, an action and that action's
 * arguments. The helpers inside Parse throw at the first bad word, so code after a check can rely
 * on it, and no partial list is returned. Names are single words: one with a space or a '#' in it
 * cannot be written in a script.
 */
#include "app/controls/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/log/TextExcerpt.h"

namespace {

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Accepts the text only if strtod uses all of it: "1.5" passes, "1.5x" does not. errno is cleared
// first because strtod sets it on a range error but does not reset it; isfinite then refuses "inf"
// and "nan", which strtod reads without complaint.
bool parseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

// Goes through parseNumber, so "640.0" and "1e3" count as whole numbers while "640.5" does not.
// The range 1 to 100000 is checked before the cast, which keeps the conversion to int in range.
bool parseInt(const std::string& text, int& out) {
  double v = 0;
  if (!parseNumber(text, v) || v != std::floor(v) || v < 1 || v > 100000) return false;
  out = static_cast<int>(v);
  return true;
}

// A word of the script as a message shows it: cut and with unprintable bytes replaced.
std::string Quoted(const std::string& word) {
  return "'" + platform::TextExcerpt::Of(word, 40) + "'";
}

}  // namespace

std::vector<InputEvent> InputScript::Parse(const std::string& text, const std::string& source) {
  std::vector<InputEvent> events;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Throws, so it does not return to the caller; lineNo is captured by reference and counts
    // blank and comment lines too, matching what an editor shows.
    const auto fail = [&](const std::string& why) {
      throw InputScriptError(source + ":" + std::to_string(lineNo) + ": " + why);
    };
    // Without a '#', find gives npos and substr keeps the whole line.
    std::string line = raw.substr(0, raw.find('#'));
    const auto words = splitWords(line);
    if (words.empty()) continue;
    if (words.size() < 2) fail("expected SECONDS ACTION [ARGS]");
    InputEvent e;
    e.line = lineNo;
    if (!parseNumber(words[0], e.time) || e.time < 0) fail(Quoted(words[0]) + " is not a time in seconds");
    const std::string& action = words[1];
    // Cannot wrap below zero: lines with fewer than two words were refused above.
    const size_t args = words.size() - 2;
    const auto needArgs = [&](size_t n, const char* usage) {
      if (args != n) fail(std::string("expected: SECONDS ") + usage);
    };
    // The index i counts from the start of the line, so the first argument is 2. Call needArgs
    // first, since the index itself is not checked.
    const auto number = [&](size_t i, float lo, float hi) {
      double v = 0;
      if (!parseNumber(words[i], v) || v < lo || v > hi) {
        fail(Quoted(words[i]) + " is not a number from " + std::to_string(static_cast<int>(lo)) + " to " +
             std::to_string(static_cast<int>(hi)));
      }
      return static_cast<float>(v);
    };
    if (action == "tap" || action == "press" || action == "release") {
      needArgs(1, (action + " NAME").c_str());
      e.action = action == "tap"     ? InputEvent::Action::Tap
                 : action == "press" ? InputEvent::Action::Press
                                     : InputEvent::Action::Release;
      e.name = words[2];
    } else if (action == "key") {
      needArgs(2, "key space down|up");
      if (words[2] != "space") fail("unknown key " + Quoted(words[2]) + " (only space)");
      if (words[3] != "down" && words[3] != "up") fail("expected down or up, got " + Quoted(words[3]));
      e.action = InputEvent::Action::Key;
      e.name = words[2];
      e.down = words[3] == "down";
    } else if (action == "axis") {
      needArgs(2, "axis Horizontal|Vertical VALUE");
      if (words[2] != "Horizontal" && words[2] != "Vertical") fail("unknown axis " + Quoted(words[2]));
      e.action = InputEvent::Action::Axis;
      e.name = words[2];
      e.x = number(3, -1, 1);
    } else if (action == "joystick") {
      // One argument must be the word release; anything else falls through to the two-number form,
      // whose usage text names both.
      if (args == 1 && words[2] == "release") {
        e.action = InputEvent::Action::JoystickRelease;
      } else {
        needArgs(2, "joystick X Y | joystick release");
        e.action = InputEvent::Action::Joystick;
        e.x = number(2, -1, 1);
        e.y = number(3, -1, 1);
      }
    } else if (action == "finger") {
      needArgs(1, "finger down|up");
      if (words[2] != "down" && words[2] != "up") fail("expected down or up, got " + Quoted(words[2]));
      e.action = InputEvent::Action::Finger;
      e.down = words[2] == "down";
    } else if (action == "screen") {
      needArgs(2, "screen W H");
      e.action = InputEvent::Action::Screen;
      if (!parseInt(words[2], e.width) || !parseInt(words[3], e.height))
        fail("screen size must be whole pixels");
    } else if (action == "quit") {
      needArgs(0, "quit");
      e.action = InputEvent::Action::Quit;
    } else {
      fail("unknown action " + Quoted(action));
    }
    events.push_back(std::move(e));
  }
  // Events apply in time order; equal times keep the order they were written in.
  std::stable_sort(events.begin(), events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
  return events;
}
