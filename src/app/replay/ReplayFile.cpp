/*
 * Turns a Replay into the bytes of a file and back. Encode appends the fields through Out in a
 * fixed order, and Decode takes them in the same order through In, so a change to one needs the
 * same change in the other. Decode checks the size, magic, format and checksum before it reads the
 * fields, then unpacks the events and runs the event reader over them. Problems found on the way
 * are thrown as ReplayError. ReadBytes fetches the bytes that Decode expects.
 */
#include "app/replay/ReplayFile.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

#include "app/replay/DailySeed.h"
#include "app/replay/ReplayError.h"
#include "app/replay/ReplayEventReader.h"
#include "app/replay/ReplayPacker.h"
#include "platform/log/TextExcerpt.h"

#ifndef CANNON_VERSION
#error "CANNON_VERSION must be defined by the build (the project version)"
#endif

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'C', 'N', 'R', 'P'};
// Encode cuts its data to these four limits, and Decode refuses anything above them.
constexpr std::size_t kMaxPrefs = 64;
constexpr std::size_t kMaxKeyLength = 64;
constexpr std::size_t kMaxFingers = 16;
constexpr std::size_t kMaxVersionLength = 32;
// Kill counts are stored as bare numbers in this order, without names; reordering the list would
// swap the counts of files already written.
constexpr const char* kKinds[] = {"turret", "drill", "plane"};

// Appends to the caller's vector by reference, so Encode can mix its own inserts with these calls
// and the bytes stay in order.
class Out {
 public:
  explicit Out(std::vector<std::uint8_t>& b) : b_(b) {}
  void u8(std::uint8_t v) { b_.push_back(v); }
  void u16(std::uint16_t v) { le(v, 2); }
  void u32(std::uint32_t v) { le(v, 4); }
  // Goes through the unsigned type, so -1 is stored as four 0xff bytes.
  void i32(std::int32_t v) { le(static_cast<std::uint32_t>(v), 4); }
  void u64(std::uint64_t v) { le(v, 8); }
  void f32(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    u32(bits);
  }
  void f64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    u64(bits);
  }
  // The length takes one byte, so a string must not be longer than 255 characters.
  void str(const std::string& s) {
    u8(static_cast<std::uint8_t>(s.size()));
    b_.insert(b_.end(), s.begin(), s.end());
  }

 private:
  // Lowest byte first whatever the machine's own order: 0x1234 in two bytes is 0x34 0x12.
  void le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t>& b_;
};

// A cursor over the bytes up to `end`, which Decode puts just before the checksum. It refers to
// the vector and does not copy it, so the vector must outlive it.
class In {
 public:
  In(const std::vector<std::uint8_t>& b, std::size_t end) : b_(b), end_(end) {}
  std::uint8_t u8() {
    need(1);
    return b_[at_++];
  }
  std::uint16_t u16() { return static_cast<std::uint16_t>(le(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(le(4)); }
  std::int32_t i32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(le(4))); }
  std::uint64_t u64() { return le(8); }
  float f32(const char* what) {
    const std::uint32_t bits = u32();
    float v = 0.0f;
    std::memcpy(&v, &bits, 4);
    // Stopping NaN and infinity here means the range checks in Decode compare ordinary numbers.
    if (!std::isfinite(v)) fail(std::string(what) + " is not a number");
    return v;
  }
  double f64(const char* what) {
    const std::uint64_t bits = u64();
    double v = 0.0;
    std::memcpy(&v, &bits, 8);
    if (!std::isfinite(v)) fail(std::string(what) + " is not a number");
    return v;
  }
  std::string str(std::size_t max, const char* what) {
    const std::size_t n = u8();
    if (n > max) fail(std::string(what) + " is too long");
    // Must come before the iterators are formed, which would otherwise point past the data.
    need(n);
    std::string s(b_.begin() + static_cast<std::ptrdiff_t>(at_),
                  b_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    for (char c : s) {
      if (c < 0x20 || c > 0x7e) fail(std::string(what) + " has a character the game never writes");
    }
    return s;
  }
  std::vector<std::uint8_t> bytes(std::size_t n) {
    need(n);
    std::vector<std::uint8_t> out(b_.begin() + static_cast<std::ptrdiff_t>(at_),
                                  b_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return out;
  }
  [[nodiscard]] std::size_t at() const noexcept { return at_; }
  [[noreturn]] static void fail(const std::string& what) { throw ReplayError("replay is damaged: " + what); }

 private:
  // The cursor never passes `end_`, so the subtraction cannot wrap, whereas adding a huge `n` to
  // `at_` could.
  void need(std::size_t n) const {
    if (n > end_ - at_) fail("it ends too early");
  }
  std::uint64_t le(int n) {
    need(static_cast<std::size_t>(n));
    std::uint64_t v = 0;
    // Each byte is widened before its shift, since the eighth one moves up by 56 bits.
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(b_[at_++]) << (8 * i);
    return v;
  }
  const std::vector<std::uint8_t>& b_;
  std::size_t end_;
  std::size_t at_ = 0;
};

void range(bool ok, const char* what) {
  if (!ok) In::fail(std::string(what) + " is out of range");
}

}  // namespace

std::string ReplayFile::GameVersion() {
  return CANNON_VERSION;
}

// Works a byte at a time from a table made on the first call, each entry being eight single-bit
// steps. Starting from all ones makes leading zero bytes count, and the final flip turns the
// result for empty data into 0.
std::uint32_t ReplayFile::Crc32(const std::uint8_t* data, std::size_t size) noexcept {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xedb88320u ^ (c >> 1u) : c >> 1u;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xffu] ^ (crc >> 8u);
  return crc ^ 0xffffffffu;
}

// Does not check values; it only cuts the version, saved values and fingers to their limits.
std::vector<std::uint8_t> ReplayFile::Encode(const Replay& r) {
  std::vector<std::uint8_t> b;
  b.reserve(256 + r.events.size());
  Out o(b);
  b.insert(b.end(), kMagic.begin(), kMagic.end());
  o.u16(kFormat);
  o.str(r.gameVersion.substr(0, kMaxVersionLength));
  o.u64(r.seed);
  o.u8(static_cast<std::uint8_t>(r.kind));
  o.u32(r.day);
  o.f32(r.frameTime);
  o.u16(static_cast<std::uint16_t>(r.screenWidth));
  o.u16(static_cast<std::uint16_t>(r.screenHeight));
  o.str(r.fromScene);
  o.u64(r.random.state);
  o.u64(r.random.inc);
  o.f64(r.time.time);
  o.f64(r.time.realtime);
  o.i32(r.time.frameCount);
  o.f32(r.time.timeScale);
  o.f64(r.time.fixedAccumulator);
  // The count must equal what the loop below really writes, or every later field would shift. With
  // 70 saved values both stop at 64.
  o.u8(static_cast<std::uint8_t>(std::min(r.prefs.size(), kMaxPrefs)));
  std::size_t n = 0;
  for (const auto& [key, value] : r.prefs) {
    // Compares before counting up, so the 64th value is still written and the 65th ends the loop.
    if (n++ == kMaxPrefs) break;
    o.str(key.substr(0, kMaxKeyLength));
    o.i32(value);
  }
  o.u8(static_cast<std::uint8_t>(std::min(r.fingers.size(), kMaxFingers)));
  for (std::size_t i = 0; i < r.fingers.size() && i < kMaxFingers; ++i) {
    const Replay::Finger& f = r.fingers[i];
    o.i32(f.id);
    o.f32(f.position.x);
    o.f32(f.position.y);
    o.f32(f.pressPosition.x);
    o.f32(f.pressPosition.y);
  }
  const RunRecorder::Run& res = r.result;
  o.u32(r.frames);
  o.u8(static_cast<std::uint8_t>(res.end));
  o.i32(res.level);
  o.i32(res.points);
  o.i32(res.coins);
  o.f64(res.seconds);
  o.i32(res.bossesSeen);
  o.i32(res.bossesBeaten);
  o.i32(res.shots);
  o.i32(res.hits);
  for (const char* kind : kKinds) {
    const auto it = res.kills.find(kind);
    // A kind with no entry is written as 0, so the number of fields stays the same.
    o.i32(it == res.kills.end() ? 0 : it->second);
  }
  const std::vector<std::uint8_t> packed = ReplayPacker::Pack(r.events);
  // Both lengths are needed: the plain one tells Unpack when to stop, the packed one tells Decode
  // how many bytes to take.
  o.u32(static_cast<std::uint32_t>(r.events.size()));
  o.u32(static_cast<std::uint32_t>(packed.size()));
  b.insert(b.end(), packed.begin(), packed.end());
  // Covers all the bytes so far, so nothing may be appended to the body after it.
  o.u32(Crc32(b.data(), b.size()));
  return b;
}

Replay ReplayFile::Decode(const std::vector<std::uint8_t>& bytes) {
  return Decode(bytes, GameVersion());
}

Replay ReplayFile::Decode(const std::vector<std::uint8_t>& bytes, const std::string& gameVersion) {
  if (bytes.size() > kMaxBytes) throw ReplayError("replay is too large (over 4 MB)");
  // Six bytes are needed before the format number at bytes 4 and 5 can be read.
  if (bytes.size() < kMagic.size() + 2 || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    throw ReplayError("not a Cannon Run replay");
  }
  const auto format = static_cast<std::uint16_t>(bytes[4] | (bytes[5] << 8));
  // Compared before the checksum and any field, so a file of another format is reported as such
  // and not as damaged.
  if (format < kFormat) {
    throw ReplayError("replay format " + std::to_string(format) +
                      " is from an older Cannon Run; this one reads format " + std::to_string(kFormat) +
                      " only");
  }
  if (format != kFormat) {
    throw ReplayError("replay format " + std::to_string(format) + " is not one this game reads (it reads " +
                      std::to_string(kFormat) + ")");
  }
  // Four bytes of magic, two of format and four of checksum are the least a file can have; from
  // here `body` is at least 6.
  if (bytes.size() < 10) throw ReplayError("replay is damaged: it ends too early");
  const std::size_t body = bytes.size() - 4;
  const std::uint32_t stored = static_cast<std::uint32_t>(bytes[body]) |
                               (static_cast<std::uint32_t>(bytes[body + 1]) << 8) |
                               (static_cast<std::uint32_t>(bytes[body + 2]) << 16) |
                               (static_cast<std::uint32_t>(bytes[body + 3]) << 24);
  // A matching checksum says nothing about whether the values make sense, so the fields are still
  // checked below.
  if (Crc32(bytes.data(), body) != stored)
    throw ReplayError("replay is damaged: its checksum does not match");

  // Ends at `body` so that the checksum cannot be taken for a field. The six bytes already
  // examined are skipped next.
  In in(bytes, body);
  (void)in.bytes(6);
  Replay r;
  r.gameVersion = in.str(kMaxVersionLength, "the game version");
  // The match must be exact. It comes before the other fields, so a replay from another version
  // gets this message first.
  if (r.gameVersion != gameVersion) {
    throw ReplayError("replay was recorded by Cannon Run " + platform::TextExcerpt::Of(r.gameVersion, 32) +
                      "; this is " + gameVersion + ", which cannot play it the same way");
  }
  r.seed = in.u64();
  const std::uint8_t kind = in.u8();
  // Checked before the cast, so the enum holds one of its two known values.
  range(kind <= 1, "the run's kind");
  r.kind = static_cast<Replay::Kind>(kind);
  r.day = in.u32();
  // A normal run must carry day 0; the other kind needs a day that DailySeed accepts.
  range(r.kind == Replay::Kind::Normal ? r.day == 0 : DailySeed::IsDay(r.day), "the day");
  r.frameTime = in.f32("the frame time");
  range(r.frameTime >= 1e-4f && r.frameTime <= 1.0f, "the frame time");
  r.screenWidth = in.u16();
  r.screenHeight = in.u16();
  // Sixteen bits already cap the sides at 65535, so only zero is left to refuse.
  range(r.screenWidth >= 1 && r.screenHeight >= 1, "the screen size");
  r.fromScene = in.str(16, "the scene the run started from");
  // An empty name is allowed and means that ReplayPlayer loads no scene before the run.
  range(r.fromScene.empty() || r.fromScene == "PantallaIni" || r.fromScene == "Scene1" ||
            r.fromScene == "Taller",
        "the scene the run started from");
  r.random.state = in.u64();
  r.random.inc = in.u64();
  // An even increment is refused here, before the player can hand it to the random generator.
  range((r.random.inc & 1u) == 1u, "the random state");
  r.time.time = in.f64("the game time");
  r.time.realtime = in.f64("the real time");
  r.time.frameCount = in.i32();
  r.time.timeScale = in.f32("the time scale");
  r.time.fixedAccumulator = in.f64("the physics clock");
  range(r.time.time >= 0.0 && r.time.time < 1e9 && r.time.realtime >= 0.0 && r.time.realtime < 1e9,
        "the clock");
  range(r.time.frameCount >= 0, "the frame count");
  // Zero is a legal scale, so the lower bound is inclusive.
  range(r.time.timeScale >= 0.0f && r.time.timeScale <= 100.0f, "the time scale");
  range(r.time.fixedAccumulator >= 0.0 && r.time.fixedAccumulator < 1.0, "the physics clock");
  const std::size_t prefs = in.u8();
  range(prefs <= kMaxPrefs, "the number of saved values");
  for (std::size_t i = 0; i < prefs; ++i) {
    std::string key = in.str(kMaxKeyLength, "a saved value's name");
    // A repeated name would silently replace the earlier value, so it is refused along with an
    // empty one.
    range(!key.empty() && r.prefs.count(key) == 0, "a saved value's name");
    r.prefs[std::move(key)] = in.i32();
  }
  const std::size_t fingers = in.u8();
  range(fingers <= kMaxFingers, "the number of fingers");
  for (std::size_t i = 0; i < fingers; ++i) {
    Replay::Finger f;
    f.id = in.i32();
    f.position.x = in.f32("a finger");
    f.position.y = in.f32("a finger");
    f.pressPosition.x = in.f32("a finger");
    f.pressPosition.y = in.f32("a finger");
    // Runs before the finger is added, so it is not compared with itself; with at most 16 fingers
    // the pairs are few.
    for (const Replay::Finger& g : r.fingers) range(g.id != f.id, "a finger");
    r.fingers.push_back(f);
  }
  r.frames = in.u32();
  // The upper limit keeps the count within a signed 32-bit integer.
  range(r.frames >= 1 && r.frames < (1u << 31u), "the number of frames");
  const std::uint8_t end = in.u8();
  // Relies on TimeUp having the highest number in the enum; an ending added after it would be
  // refused here.
  range(end <= static_cast<std::uint8_t>(RunRecorder::End::TimeUp), "how the run ended");
  RunRecorder::Run& res = r.result;
  // The result's seed is not stored separately; the run's own seed is used.
  res.seed = r.seed;
  res.end = static_cast<RunRecorder::End>(end);
  res.level = in.i32();
  res.points = in.i32();
  res.coins = in.i32();
  res.seconds = in.f64("the run's length");
  res.bossesSeen = in.i32();
  res.bossesBeaten = in.i32();
  res.shots = in.i32();
  res.hits = in.i32();
  for (const char* k : kKinds) res.kills[k] = in.i32();
  range(res.level >= 0 && res.level <= 9, "the level");
  range(res.seconds >= 0.0 && res.seconds < 1e9, "the run's length");
  const std::uint32_t events = in.u32();
  const std::uint32_t packed = in.u32();
  // The events must fill the rest of the body exactly: with a body of 500 bytes and the cursor at
  // 200, only 300 passes. Missing and surplus bytes both fail.
  range(packed == body - in.at(), "the size of the events");
  // The stated plain length comes from the file, so Unpack compares it with the limit before
  // reserving memory.
  r.events = ReplayPacker::Unpack(in.bytes(packed), events, kMaxEventBytes);

  // The whole stream is checked now, so playing it can never meet a bad byte halfway through.
  ReplayEventReader reader(r.events);
  ReplayEvent e;
  while (reader.next(e)) {
  }
  // Frames count from zero, so a run of 100 frames may have input up to frame 99.
  if (reader.frame() >= static_cast<long long>(r.frames)) {
    throw ReplayError("replay is damaged: input continues after the run's last frame");
  }
  return r;
}

// Reads in binary mode so that no line endings are translated. An empty file gives an empty
// vector, which Decode then refuses.
std::vector<std::uint8_t> ReplayFile::ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ReplayError("cannot read replay file " + platform::TextExcerpt::Of(path));
  std::vector<std::uint8_t> bytes;
  char chunk[65536];
  while (file) {
    file.read(chunk, sizeof chunk);
    // The last read usually comes up short and sets the fail state, but gcount() still tells how
    // many bytes arrived, so they are added before the loop tests the stream.
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    // Tested after each chunk, so an oversized file is dropped at most one chunk past the limit.
    if (bytes.size() > kMaxBytes) throw ReplayError("replay is too large (over 4 MB)");
  }
  // Reaching the end sets eof and fail but not bad, so this catches real read errors only.
  if (file.bad()) throw ReplayError("cannot read replay file " + platform::TextExcerpt::Of(path));
  return bytes;
}
