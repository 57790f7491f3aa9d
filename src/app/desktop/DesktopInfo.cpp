/*
 * Builds the text the windowed game gives about itself from one version macro and one table of
 * flags. The help text walks that table twice, first to measure the left column and then to write
 * the rows, so a flag added to the table is listed and aligned with no other edit. The functions
 * return strings and print nothing themselves, and the file paths in the help come from the
 * caller.
 */
#include "app/desktop/DesktopInfo.h"

#include <algorithm>

#ifndef CANNON_VERSION
#error "CANNON_VERSION must be defined by the build (the project version)"
#endif

std::string DesktopInfo::Version() {
  // The macro has to expand to something a std::string can be built from, such as a quoted
  // literal; a bare 0.1.0 would not compile.
  return CANNON_VERSION;
}

std::string DesktopInfo::VersionText() {
  return "cannon (Cannon Run) " + Version() + "\n";
}

const std::vector<FlagHelp>& DesktopInfo::Flags() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and callers need no copy.
  static const std::vector<FlagHelp> flags = {
      {"--size", "WxH", "window size in pixels (default: upright, fitting the screen)"},
      {"--fullscreen", "", "start in fullscreen (F11 or Alt+Enter switches while playing)"},
      {"--prefs", "FILE", "keep progress in FILE instead of the usual place"},
      {"--seed", "N", "seed the game's random generator, to repeat a run"},
      {"--no-sound", "", "start muted (M switches sound back on)"},
      {"--show-fps", "", "show the frame-rate overlay (F3 shows or hides it)"},
      {"--autoplay", "", "demo mode: the built-in player plays"},
      {"--screenshot-at", "SECONDS FILE.png", "run to that game time, save that frame as a PNG and exit"},
      {"--bench-frames", "N", "draw N frames as fast as possible, print frames per second and exit"},
      {"--scene", "NAME", "start in that scene instead of the title: PantallaIni, Taller or Scene1"},
      {"--input", "FILE", "play the scripted input in FILE (the format cannon-sim reads)"},
      {"--replay", "FILE", "watch the run in the replay FILE, then play on from the title"},
      {"--log", "FILE", "write the game's log to FILE instead of the usual place"},
      {"--language", "es|en", "speak Spanish or English (default: as chosen in SETTINGS, else the locale)"},
      {"--scores", "URL",
       "send finished runs to the score service at URL (http:// or https://) and show its boards"},
      {"--verbose", "", "echo the game's log on standard error"},
      {"-h, --help", "", "show this help and exit"},
      {"--version", "", "show the version and exit"},
  };
  return flags;
}

std::string DesktopInfo::HelpText(const std::string& prefsPath, const std::string& settingsPath,
                                  const std::string& logPath) {
  std::string out =
      "Usage: cannon [OPTION]...\nCannon Run, an arcade shooter: steer the cannon up the track and shoot "
      "everything in its way.\n\nOptions:\n";
  size_t width = 0;
  // The extra 1 is the space between name and argument. The longest entry is --screenshot-at: 15
  // characters, plus 1, plus 16 for its argument, so width becomes 32.
  for (const FlagHelp& f : Flags()) {
    width = std::max(width, f.names.size() + (f.argument.empty() ? 0 : f.argument.size() + 1));
  }
  for (const FlagHelp& f : Flags()) {
    std::string left = f.names + (f.argument.empty() ? "" : " " + f.argument);
    // This pads and never cuts, because width is the maximum of these same lengths. Descriptions
    // therefore start after 2 + 32 + 2 = 36 characters.
    left.resize(width, ' ');
    out += "  " + left + "  " + f.text + "\n";
  }
  out +=
      "\nControls:\n"
      "  mouse or touch      press buttons, drag the on-screen joystick\n"
      "  arrows, WASD        steer\n"
      "  space               fire\n"
      "  Escape              pause, or go on when paused\n"
      "  arrows or Tab, then Return or space\n"
      "                      in menus: pick a button and press it\n"
      "  M                   sound on or off\n"
      "  - and +             volume down and up\n"
      "  F11, Alt+Enter      fullscreen on or off\n"
      "  F3                  frame-rate overlay on or off\n"
      "\nFiles:\n"
      "  progress  " +
      prefsPath +
      "\n"
      "  settings  " +
      settingsPath +
      "\n"
      "  log       " +
      logPath +
      " (the previous session's as .1)\n"
      "Delete the progress file to start the game over; delete the settings file to restore the sound "
      "defaults.\n";
  return out;
}
