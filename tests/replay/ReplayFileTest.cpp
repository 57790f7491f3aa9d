// The replay file and its event stream: what is written reads back exactly, and a file that is not one
// the game wrote (damaged, cut, from another version, edited) is refused with one line, never a crash or
// a wrong run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/replay/ReplayError.h"
#include "app/replay/ReplayEventReader.h"
#include "app/replay/ReplayEventWriter.h"
#include "app/replay/ReplayStreamCodes.h"
#include "replay/ReplaySession.h"

namespace replay_test {
namespace {

ReplayEvent pointer(ReplayEvent::Kind kind, int id, float x, float y) {
  ReplayEvent e;
  e.kind = kind;
  e.pointerId = id;
  e.position = {x, y};
  return e;
}
ReplayEvent axis(const std::string& name, float v) {
  ReplayEvent e;
  e.kind = ReplayEvent::Kind::Axis;
  e.name = name;
  e.value = v;
  return e;
}
ReplayEvent key(const std::string& name, bool down) {
  ReplayEvent e;
  e.kind = ReplayEvent::Kind::Key;
  e.name = name;
  e.down = down;
  return e;
}
ReplayEvent focusPause() {
  ReplayEvent e;
  e.kind = ReplayEvent::Kind::FocusPause;
  return e;
}
ReplayEvent screen(int w, int h) {
  ReplayEvent e;
  e.kind = ReplayEvent::Kind::Screen;
  e.width = w;
  e.height = h;
  return e;
}

TEST(ReplayEventStream, ReadsBackEveryKindOfEventExactly) {
  using K = ReplayEvent::Kind;
  struct At {
    long long frame;
    ReplayEvent event;
  };
  std::vector<At> events = {
      {0, axis("Horizontal", 1.0f)},
      {0, pointer(K::PointerDown, 1, 540.0f, 300.5f)},
      {1, pointer(K::PointerMove, 1, 541.25f, 298.0f)},
      // Not whole sixteenths: raw floats, then back to steps from a whole one.
      {1, pointer(K::PointerMove, 1, 541.3333f, 297.1f)},
      {2, pointer(K::PointerMove, 1, 600.0f, 200.0f)},
      {2, pointer(K::PointerMove, 1, 0.0625f, -3.0f)},
      {16, axis("Horizontal", -0.73f)},
      {16, axis("Vertical", -1.0f)},
      {16, axis("Horizontal", 0.0f)},
      {17, key("space", true)},
      {5000, key("space", false)},
      {5000, screen(390, 844)},
      {5001, focusPause()},
      {5001, pointer(K::PointerUp, 1, 12.0f, 13.0f)},
      {70000000, pointer(K::PointerDown, -7, 1.0f, 2.0f)},
  };
  // More pointers than the table holds: the later ones are written in full each time.
  for (int id = 100; id < 120; ++id)
    events.push_back({70000001, pointer(K::PointerDown, id, 3.5f * id, 7.0f)});
  for (int id = 100; id < 120; ++id) events.push_back({70000002, pointer(K::PointerUp, id, 2.0f * id, 8.0f)});

  ReplayEventWriter writer;
  for (const At& at : events) ASSERT_TRUE(writer.write(at.frame, at.event));
  ReplayEventReader reader(writer.bytes());
  ReplayEvent e;
  for (const At& want : events) {
    ASSERT_TRUE(reader.next(e));
    EXPECT_EQ(reader.frame(), want.frame);
    EXPECT_EQ(e.kind, want.event.kind);
    EXPECT_EQ(e.pointerId, want.event.pointerId);
    EXPECT_EQ(std::memcmp(&e.position, &want.event.position, sizeof e.position), 0)
        << e.position.x << "," << e.position.y << " for " << want.event.position.x << ","
        << want.event.position.y;
    EXPECT_EQ(e.name, want.event.name);
    EXPECT_EQ(e.value, want.event.value);
    EXPECT_EQ(e.down, want.event.down);
    EXPECT_EQ(e.width, want.event.width);
    EXPECT_EQ(e.height, want.event.height);
  }
  EXPECT_FALSE(reader.next(e));
  EXPECT_TRUE(reader.atEnd());
}

TEST(ReplayEventStream, AFingerDraggedOnWholePixelsCostsAFewBytesAFrame) {
  ReplayEventWriter writer;
  writer.write(0, pointer(ReplayEvent::Kind::PointerDown, 3, 200.0f, 300.0f));
  for (int f = 1; f <= 600; ++f) {
    writer.write(f, pointer(ReplayEvent::Kind::PointerMove, 3, 200.0f + static_cast<float>(f % 7), 300.0f));
  }
  // A token, two small differences and the frame step: never the eight bytes of two raw floats.
  EXPECT_LE(writer.bytes().size(), 600u * 5u);
}

TEST(ReplayEventStream, RefusesWhatItCouldNotReadBackExactly) {
  ReplayEventWriter writer;
  EXPECT_TRUE(writer.write(10, key("space", true)));
  EXPECT_FALSE(writer.write(9, key("space", false))) << "an earlier frame";
  EXPECT_FALSE(writer.write(11, key("", true)));
  EXPECT_FALSE(writer.write(11, key("a b", true)));
  EXPECT_FALSE(writer.write(11, key(std::string(33, 'k'), true)));
  EXPECT_FALSE(writer.write(11, axis("Horizontal", 1.5f)));
  EXPECT_FALSE(writer.write(11, axis("Horizontal", std::nanf(""))));
  EXPECT_FALSE(writer.write(11, screen(0, 100)));
  EXPECT_FALSE(writer.write(
      11, pointer(ReplayEvent::Kind::PointerDown, 1, std::numeric_limits<float>::infinity(), 0)));
  for (int i = 1; i < 15; ++i) EXPECT_TRUE(writer.write(11, key("k" + std::to_string(i), true)));
  EXPECT_FALSE(writer.write(11, key("one-too-many", true)));
  EXPECT_TRUE(writer.write(11, key("k3", false))) << "a known name still goes";
}

TEST(ReplayEventStream, ABrokenStreamIsOneLineNeverAnOverrun) {
  using namespace ReplayStreamCodes;
  const std::vector<std::vector<std::uint8_t>> broken = {
      {static_cast<std::uint8_t>(kNext)},                             // a long gap without its number
      {static_cast<std::uint8_t>(kNext), 0},                          // a gap of no frames
      {static_cast<std::uint8_t>(kPointerMove | (3 << 4))},           // a pointer never named
      {static_cast<std::uint8_t>(kPointerDown), 2, kFormRecent},      // back to a position it never had
      {static_cast<std::uint8_t>(kPointerDown), 2, kFormStep, 0, 0},  // a step from no position
      {static_cast<std::uint8_t>(kPointerDown), 2, kFormFixed, 2, 4, static_cast<std::uint8_t>(kPointerMove),
       kFormRecent + 1},                               // one position known, the second one asked for
      {static_cast<std::uint8_t>(kAxis), 1, 'x', 9},   // an axis value of no known form
      {static_cast<std::uint8_t>(kKeyDown), 0},        // a name of no length
      {static_cast<std::uint8_t>(kKeyDown), 1, 0x07},  // a name with a control character
      {static_cast<std::uint8_t>(kScreen), 0, 1},      // a screen of no width
      {static_cast<std::uint8_t>(kFocusPause | (1 << 4))},
      {0x0e},                                                             // no such kind
      {static_cast<std::uint8_t>(kPointerDown), 2, 1, 0, 0, 0xc0, 0x7f},  // a raw NaN
      {static_cast<std::uint8_t>(kNext), 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01},
  };
  for (const auto& bytes : broken) {
    ReplayEventReader reader(bytes);
    ReplayEvent e;
    try {
      while (reader.next(e)) {
      }
      ADD_FAILURE() << "read without complaint: byte " << static_cast<int>(bytes[0]);
    } catch (const ReplayError& error) {
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
  }
}

struct ReplayFileTest : ReplaySession {
  /// A short real run: from the title, steered and firing, crashed into whatever comes.
  Replay recordShortRun() {
    autoplay = false;
    start(3);
    tap("Jugar");
    controls->key("space", true);
    for (int i = 0; i < 600 && replays.empty(); ++i) {
      controls->joystick(i % 120 < 60 ? 0.5f : -0.5f, 0.3f);
      frame();
    }
    stop();
    EXPECT_EQ(replays.size(), 1u);
    return replays.empty() ? Replay{} : replays.front();
  }

  static void fixChecksum(std::vector<std::uint8_t>& bytes) {
    const std::uint32_t crc = ReplayFile::Crc32(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i)
      bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
  }
  static std::string refusal(const std::vector<std::uint8_t>& bytes) {
    try {
      (void)ReplayFile::Decode(bytes);
    } catch (const ReplayError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(ReplayFileTest, WritesAndReadsBackTheWholeStartState) {
  const Replay r = recordShortRun();
  const std::vector<std::uint8_t> bytes = ReplayFile::Encode(r);
  const Replay back = ReplayFile::Decode(bytes);
  EXPECT_EQ(back.gameVersion, ReplayFile::GameVersion());
  EXPECT_EQ(back.seed, 3u);
  EXPECT_EQ(back.fromScene, "PantallaIni");
  EXPECT_EQ(back.random, r.random);
  EXPECT_EQ(back.time.time, r.time.time);
  EXPECT_EQ(back.time.fixedAccumulator, r.time.fixedAccumulator);
  EXPECT_EQ(back.time.frameCount, r.time.frameCount);
  EXPECT_EQ(back.prefs, r.prefs);
  EXPECT_EQ(back.events, r.events);
  EXPECT_EQ(back.frames, r.frames);
  EXPECT_EQ(RunRecorder::ToJson(back.result).dump(), RunRecorder::ToJson(r.result).dump());
  EXPECT_EQ(ReplayFile::Encode(back), bytes);
}

TEST_F(ReplayFileTest, RefusesFilesItDidNotWriteWithOneLine) {
  const std::vector<std::uint8_t> good = ReplayFile::Encode(recordShortRun());
  const auto edited = [&](const std::function<void(std::vector<std::uint8_t>&)>& edit) {
    std::vector<std::uint8_t> b = good;
    edit(b);
    return b;
  };
  Replay other = ReplayFile::Decode(good);
  other.gameVersion = "9.9.9";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "not a Cannon Run replay"},
      {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a Cannon Run replay"},
      {"a newer format", edited([](auto& b) { b[4] = 3; }), "replay format 3 is not one this game reads"},
      {"the first format", edited([](auto& b) { b[4] = 1; }), "replay format 1 is from an older Cannon Run"},
      {"cut short", edited([](auto& b) { b.resize(b.size() / 2); }), "checksum"},
      {"a byte changed", edited([](auto& b) { b[b.size() / 2] ^= 0x10u; }), "checksum"},
      {"another version", ReplayFile::Encode(other), "recorded by Cannon Run 9.9.9; this is"},
      {"too large", std::vector<std::uint8_t>(ReplayFile::kMaxBytes + 1, 'C'), "too large"},
      {"cut and resealed", edited([](auto& b) {
         b.resize(60);
         fixChecksum(b);
       }),
       "replay is damaged"},
      {"events past the last frame", edited([](auto& b) {
         // The frame count sits right after the fingers: one frame is less than the input spans.
         Replay r = ReplayFile::Decode(b);
         r.frames = 1;
         b = ReplayFile::Encode(r);
       }),
       "input continues after the run's last frame"},
  };
  for (const Case& c : cases) {
    const std::string line = refusal(c.bytes);
    EXPECT_NE(line.find(c.says), std::string::npos) << c.what << ": " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << c.what;
  }
}

TEST_F(ReplayFileTest, AnyOneByteEditIsRefusedOrFailsToVerifyAndNeverCrashes) {
  const Replay r = recordShortRun();
  const std::vector<std::uint8_t> good = ReplayFile::Encode(r);
  ASSERT_TRUE(check(r).verified);
  std::vector<std::vector<std::uint8_t>> resealedThatRead;
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (std::uint8_t change : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xff}}) {
      std::vector<std::uint8_t> b = good;
      b[i] ^= change;
      EXPECT_FALSE(refusal(b).empty()) << "byte " << i << " changed by " << int(change) << " was read";
      // A forger who seals the edit again gets past the checksum: still a refusal or a readable file.
      if (i + 4 < b.size()) {
        fixChecksum(b);
        if (refusal(b).empty() && i % 7 == 0) resealedThatRead.push_back(b);
      }
    }
  }
  // A sample of the resealed edits played in full: whatever they do, the check answers in one line.
  ASSERT_FALSE(resealedThatRead.empty());
  const std::size_t step = std::max<std::size_t>(1, resealedThatRead.size() / 12);
  for (std::size_t k = 0; k < resealedThatRead.size(); k += step) {
    const ReplayCheck::Result result = ReplayCheck::Run(resealedThatRead[k], checkOptions());
    EXPECT_EQ(result.reason.find('\n'), std::string::npos);
    EXPECT_EQ(result.verified, result.reason.empty());
  }
}

TEST_F(ReplayFileTest, TheCheckRefusesWhatIsOverItsLimits) {
  const std::vector<std::uint8_t> bytes = ReplayFile::Encode(recordShortRun());
  ReplayCheck::Options options = checkOptions();
  options.maxFrames = 10;
  ReplayCheck::Result r = ReplayCheck::Run(bytes, options);
  EXPECT_FALSE(r.verified);
  EXPECT_FALSE(r.played);
  EXPECT_NE(r.reason.find("over the limit of 10"), std::string::npos) << r.reason;

  options = checkOptions();
  options.maxSeconds = 1e-9;
  r = ReplayCheck::Run(bytes, options);
  EXPECT_FALSE(r.verified);
  EXPECT_NE(r.reason.find("given up at frame"), std::string::npos) << r.reason;

  // A run whose result was changed and resealed plays, and says where it differs.
  Replay forged = ReplayFile::Decode(bytes);
  forged.result.points += 5;
  r = ReplayCheck::Run(ReplayFile::Encode(forged), checkOptions());
  EXPECT_TRUE(r.played);
  EXPECT_FALSE(r.verified);
  EXPECT_NE(r.reason.find("points"), std::string::npos) << r.reason;
  EXPECT_EQ(r.points, forged.result.points - 5);
}

}  // namespace
}  // namespace replay_test
