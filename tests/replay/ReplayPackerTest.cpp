// The packing of a replay's input: whatever goes in comes out exactly, the input of real play shrinks to
// a small part of its size, and packed bytes that are not what the packer wrote are refused in one line.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/replay/ReplayError.h"
#include "app/replay/ReplayEventWriter.h"
#include "app/replay/ReplayPacker.h"

namespace {

std::vector<std::uint8_t> noise(std::size_t n, std::uint32_t seed) {
  std::vector<std::uint8_t> out(n);
  for (auto& b : out) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(seed >> 24u);
  }
  return out;
}

std::string refusal(const std::vector<std::uint8_t>& packed, std::size_t size, std::size_t max = 1u << 20u) {
  try {
    (void)ReplayPacker::Unpack(packed, size, max);
  } catch (const ReplayError& e) {
    return e.what();
  }
  return "";
}

ReplayEvent move(float x, float y) {
  ReplayEvent e;
  e.kind = ReplayEvent::Kind::PointerMove;
  e.pointerId = 0;
  e.position = {x, y};
  return e;
}

TEST(ReplayPacker, GivesBackExactlyWhatItPacked) {
  std::vector<std::uint8_t> every(256);
  for (int i = 0; i < 256; ++i) every[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> plain;
  };
  const std::vector<Case> cases = {
      {"nothing", {}},
      {"one byte", {0xff}},
      {"every byte value", every},
      {"noise, which does not shrink", noise(100000, 7)},
      {"a long run of one byte, which carries through every 0xff",
       std::vector<std::uint8_t>(1u << 20u, 0xff)},
      {"zeros", std::vector<std::uint8_t>(300000, 0)},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> packed = ReplayPacker::Pack(c.plain);
    EXPECT_EQ(ReplayPacker::Unpack(packed, c.plain.size(), 1u << 20u), c.plain) << c.what;
  }
  EXPECT_LT(ReplayPacker::Pack(std::vector<std::uint8_t>(300000, 0)).size(), 1000u);
  // Noise costs at most a little over its own size.
  EXPECT_LT(ReplayPacker::Pack(noise(100000, 7)).size(), 100000u * 102u / 100u);
}

TEST(ReplayPacker, TenMinutesOfTheStickMovedEveryFramePackToAFewKilobytesOrTens) {
  // The stick as it is played: a move reported every frame, held still, rocked between a few places
  // (now and then one off the pixel grid), or dragged on whole pixels all the time.
  struct Case {
    const char* what;
    float (*x)(int frame);
    std::size_t atMost;
  };
  const std::vector<Case> cases = {
      {"held still", [](int) { return 280.0f; }, 300},
      {"rocked between three places every fifth of a second",
       [](int f) {
         const int place = (f / 12) * 7 % 3;
         return place == 0 ? 280.0f : (place == 1 ? 232.5f : 327.5f);
       },
       3000},
      {"rocked, and every second somewhere new off the grid",
       [](int f) {
         return f % 60 == 0 ? 250.0f + static_cast<float>(f) / 997.0f : ((f / 12) % 2 ? 232.5f : 327.5f);
       },
       7500},
      {"dragged on whole pixels", [](int f) { return 200.0f + static_cast<float>((f * 7) % 40); }, 16000},
  };
  for (const Case& c : cases) {
    ReplayEventWriter writer;
    for (int f = 0; f < 36000; ++f) ASSERT_TRUE(writer.write(f, move(c.x(f), 570.0f)));
    const std::vector<std::uint8_t> packed = ReplayPacker::Pack(writer.bytes());
    EXPECT_LE(packed.size(), c.atMost) << c.what << ": " << writer.bytes().size() << " bytes unpacked";
    EXPECT_EQ(ReplayPacker::Unpack(packed, writer.bytes().size(), 1u << 20u), writer.bytes());
  }
}

TEST(ReplayPacker, RefusesPackedBytesItDidNotWriteInOneLine) {
  const std::vector<std::uint8_t> plain = noise(2000, 3);
  const std::vector<std::uint8_t> packed = ReplayPacker::Pack(plain);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> packed;
    std::size_t size;
    const char* says;
  };
  std::vector<std::uint8_t> first = packed;
  first[0] = 1;
  std::vector<std::uint8_t> longer = packed;
  longer.push_back(0);
  const std::vector<Case> cases = {
      {"nothing", {}, 0, "ends too early"},
      {"cut short", std::vector<std::uint8_t>(packed.begin(), packed.end() - 1), plain.size(),
       "ends too early"},
      {"a byte added", longer, plain.size(), "goes on after its end"},
      {"a first byte the packer never writes", first, plain.size(), "first byte"},
      {"more than a run could be", packed, (1u << 20u) + 1, "longer than any run's"},
      {"a long stream claimed from a few bytes", {0, 0, 0, 0, 0}, 500000, "ends too early"},
  };
  for (const Case& c : cases) {
    const std::string line = refusal(c.packed, c.size);
    EXPECT_NE(line.find(c.says), std::string::npos) << c.what << ": " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << c.what;
  }
  // Every cut and every one-byte change either is refused or gives other bytes: never a crash.
  for (std::size_t i = 0; i < packed.size(); i += 37) {
    EXPECT_FALSE(
        refusal(std::vector<std::uint8_t>(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(i)),
                plain.size())
            .empty());
    std::vector<std::uint8_t> b = packed;
    b[i] ^= 0x5a;
    if (refusal(b, plain.size()).empty()) {
      EXPECT_NE(ReplayPacker::Unpack(b, plain.size(), 1u << 20u), plain);
    }
  }
}

}  // namespace
