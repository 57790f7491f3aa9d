/*
 * Checks the input script parser from both sides: a well-formed script becomes a time-ordered list
 * of events, and a malformed one throws InputScriptError with an exact message. Both tests pass
 * the script as text along with a source name, which the messages put in front of the line number.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/controls/InputScript.h"

// Twelve written lines give ten events, since the comment and the blank line yield none.
TEST(InputScript, ParsesEveryActionSkipsCommentsAndSortsByTime) {
  const std::string text =
      "# a run\n"
      "0.5 tap Jugar\n"
      "\n"
      "3 joystick 0.25 -1   # steer\n"
      "2 key space down\n"
      "2 axis Horizontal -0.5\n"
      "4 joystick release\n"
      "4 finger down\n"
      "5 press Pausa\n"
      "5.5 release Pausa\n"
      "6 screen 1920 1080\n"
      "7 quit\n";
  const auto events = InputScript::Parse(text, "run.txt");
  ASSERT_EQ(events.size(), 10u);
  EXPECT_EQ(events[0].action, InputEvent::Action::Tap);
  EXPECT_EQ(events[0].name, "Jugar");
  EXPECT_EQ(events[1].action, InputEvent::Action::Key);
  EXPECT_TRUE(events[1].down);
  EXPECT_EQ(events[2].action, InputEvent::Action::Axis) << "equal times keep their written order";
  EXPECT_FLOAT_EQ(events[2].x, -0.5f);
  EXPECT_EQ(events[3].action, InputEvent::Action::Joystick);
  EXPECT_FLOAT_EQ(events[3].y, -1.0f);
  // Line numbers count comments and blanks and survive the sort: the joystick line is fourth in
  // the text, though its time of 3 puts it after the two events at time 2.
  EXPECT_EQ(events[3].line, 4);
  EXPECT_EQ(events[4].action, InputEvent::Action::JoystickRelease);
  EXPECT_EQ(events[8].width, 1920);
  EXPECT_EQ(events[9].action, InputEvent::Action::Quit);
}

TEST(InputScript, BadLinesNameTheirLine) {
  // Messages are compared whole, so rewording one in the parser means changing it here. In the
  // last case three raw bytes become three question marks; the escaped one keeps the literal from
  // forming a trigraph with the quote after it.
  const std::pair<const char*, const char*> cases[] = {
      {"1 tap", "s:1: expected: SECONDS tap NAME"},
      {"x tap Jugar", "s:1: 'x' is not a time in seconds"},
      {"-1 tap Jugar", "s:1: '-1' is not a time in seconds"},
      {"1 dance", "s:1: unknown action 'dance'"},
      {"# ok\n1 key enter down", "s:2: unknown key 'enter' (only space)"},
      {"1 axis Horizontal 2", "s:1: '2' is not a number from -1 to 1"},
      {"1 axis Sideways 0", "s:1: unknown axis 'Sideways'"},
      {"1 joystick 0.5", "s:1: expected: SECONDS joystick X Y | joystick release"},
      {"1 finger sideways", "s:1: expected down or up, got 'sideways'"},
      {"1 screen 0 100", "s:1: screen size must be whole pixels"},
      {"1 quit now", "s:1: expected: SECONDS quit"},
      {"1", "s:1: expected SECONDS ACTION [ARGS]"},
      // raw words are cut and cleaned, so a message stays one readable line
      {"1 dance\x01\x02\xff", "s:1: unknown action 'dance??\?'"},
  };
  // Of the 500 letters the message keeps 40, followed by three dots.
  const std::string longWord(500, 'z');
  try {
    (void)InputScript::Parse("1 " + longWord, "s");
    // Reached when Parse returns instead of throwing; without it an accepted bad line would pass
    // unnoticed.
    ADD_FAILURE() << "accepted a long word";
  } catch (const InputScriptError& e) {
    EXPECT_EQ(std::string(e.what()), "s:1: unknown action '" + std::string(40, 'z') + "...'");
  }
  for (const auto& [text, message] : cases) {
    try {
      (void)InputScript::Parse(text, "s");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}
