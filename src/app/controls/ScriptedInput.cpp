/*
 * Reads an input script under a size cap, then plays its events in time order as the run clock
 * passes them. The position next_ only grows, so each event is applied once. Failures are grouped
 * by action and name: problemIndex_ maps that pair to a slot in problems_, which holds the message
 * and its count. apply reports a group's first failure to the caller, and tally sums up the
 * repeated ones, so call it after the last apply.
 */
#include "app/controls/ScriptedInput.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/log/TextExcerpt.h"
#include "platform/resources/SafeFile.h"

std::vector<InputEvent> ScriptedInput::Load(const std::string& file) {
  // A folder, a device or a fifo is no script, and /dev/zero would never end: plain files only, capped.
  const platform::SafeFile::ReadResult read = platform::SafeFile::Read(file, kMostScriptBytes);
  const std::string shown = platform::TextExcerpt::Of(file);
  switch (read.status) {
    case platform::SafeFile::ReadStatus::Read:
      return InputScript::Parse(read.text, file);
    case platform::SafeFile::ReadStatus::Missing:
      throw std::runtime_error("cannot read input file " + shown + ": no such file");
    case platform::SafeFile::ReadStatus::TooLarge:
      throw std::runtime_error("input file " + shown + " is larger than " +
                               std::to_string(kMostScriptBytes >> 20) + " MB");
    default:
      throw std::runtime_error("cannot read input file " + shown + ": not a readable plain file");
  }
}

void ScriptedInput::apply(double runSeconds, GameControls& controls, platform::Engine& engine,
                          std::vector<std::string>& problems) {
  // The tolerance lets an event at 1.0 run when summed frame steps have only reached
  // 0.9999999999999999. Several events can be due in one call, for instance after a long frame.
  while (next_ < events_.size() && events_[next_].time <= runSeconds + 1e-9) {
    const InputEvent& e = events_[next_++];
    bool ok = true;
    switch (e.action) {
      case InputEvent::Action::Tap:
        ok = controls.tap(e.name);
        break;
      case InputEvent::Action::Press:
        ok = controls.press(e.name);
        break;
      case InputEvent::Action::Release:
        ok = controls.release(e.name);
        break;
      case InputEvent::Action::Key:
        controls.key(e.name, e.down);
        break;
      case InputEvent::Action::Axis:
        controls.axis(e.name, e.x);
        break;
      case InputEvent::Action::Joystick:
        ok = controls.joystick(e.x, e.y);
        break;
      case InputEvent::Action::JoystickRelease:
        controls.joystickRelease();
        break;
      case InputEvent::Action::Finger:
        controls.finger(e.down);
        break;
      case InputEvent::Action::Screen:
        if (onScreen_) onScreen_(e.width, e.height);
        break;
      case InputEvent::Action::Quit:
        engine.requestQuit();
        break;
    }
    if (ok) continue;
    // A script of a million taps on a missing control says so once, not a million times.
    const std::string key = std::to_string(static_cast<int>(e.action)) + ":" + e.name;
    // The size of problems_ is the slot the new entry is about to take, so the push_back below
    // must follow in the same step or the index would point at the wrong entry.
    const auto [it, first] = problemIndex_.try_emplace(key, problems_.size());
    if (first) {
      // The count starts at 0 because the increment below runs for the first failure as well.
      problems_.push_back({"nothing to act on for '" + platform::TextExcerpt::Of(e.name, 60) + "'", 0});
      problems.push_back("input line " + std::to_string(e.line) + ": " + problems_.back().message);
    }
    ++problems_[it->second].count;
  }
}

// Three failed taps on one name give one message from apply and a count of 3 here; a problem seen
// once is left out, as its message already said everything.
std::vector<std::string> ScriptedInput::tally() const {
  std::vector<std::string> lines;
  for (const Seen& p : problems_) {
    if (p.count > 1)
      lines.push_back("input: " + p.message + ": " + std::to_string(p.count) + " times in all");
  }
  return lines;
}
