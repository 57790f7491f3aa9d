/*
 * Encodes input events as a compact byte stream. write() asks accepts() first, then puts down the
 * frame gap if there is one, then a token byte and whatever data that kind of event needs. Pointer
 * slots, their recent positions, the names and the last frame all build up as events are written,
 * so later bytes refer back to earlier ones and the stream can only be read from its start. Frames
 * must not go backwards between calls.
 */
#include "app/replay/ReplayEventWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/replay/ReplayStreamCodes.h"

using namespace ReplayStreamCodes;

namespace {

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3.
std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1u) ^ static_cast<std::uint64_t>(v >> 63);
}

// Whole sixteenths of a pixel that a float holds exactly, or none (-0 reads back as 0, so it is raw).
bool fixedOf(float value, double& out) {
  // With sixteen steps to a pixel, 10.25 gives 164 and passes, while 0.1 gives a fraction and is
  // refused.
  const double v = static_cast<double>(value) * kSubpixels;
  if (!std::isfinite(v) || std::floor(v) != v || std::fabs(v) >= kMaxFixed) return false;
  if (v == 0.0 && std::signbit(value)) return false;
  out = v;
  return true;
}

// Must agree with varint(): 127 takes one byte, 128 takes two.
std::size_t varintSize(std::uint64_t v) {
  std::size_t n = 1;
  for (; v >= 0x80u; v >>= 7u) ++n;
  return n;
}

// Keeps the newest position in front and drops the oldest once the list is over its limit.
void remember(std::vector<platform::Vector2>& recent, platform::Vector2 at) {
  recent.insert(recent.begin(), at);
  if (recent.size() > static_cast<std::size_t>(kRecentPositions)) recent.pop_back();
}

}  // namespace

// The kind takes the low four bits and the argument the high four, so both must lie in 0 to 15.
// Kind 3 with argument 2 gives 0x23.
void ReplayEventWriter::token(int kind, int arg) {
  bytes_.push_back(static_cast<std::uint8_t>(kind | (arg << 4)));
}

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes 0xac
// 0x02.
void ReplayEventWriter::varint(std::uint64_t v) {
  while (v >= 0x80u) {
    bytes_.push_back(static_cast<std::uint8_t>(v | 0x80u));
    v >>= 7u;
  }
  bytes_.push_back(static_cast<std::uint8_t>(v));
}

// Stores the bit pattern, lowest byte first, so even the sign of -0 survives.
void ReplayEventWriter::raw(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// Tries the cheapest form first: a recent position, then a step from the last one, then whole
// sixteenths, then raw floats. Each path leaves `at` at the front of the slot's list.
void ReplayEventWriter::position(Slot& slot, platform::Vector2 at) {
  std::vector<platform::Vector2>& recent = slot.recent;
  const auto seen = std::find_if(recent.begin(), recent.end(), [&](const platform::Vector2& p) {
    // Compares bits, since == would take -0 for 0 and the exact value would be lost.
    return std::memcmp(&p, &at, sizeof p) == 0;
  });
  if (seen != recent.end()) {
    bytes_.push_back(static_cast<std::uint8_t>(kFormRecent + (seen - recent.begin())));
    // The index is written before the list moves. Finding C in A, B, C gives C, A, B, and the
    // order of the others holds.
    std::rotate(recent.begin(), seen, seen + 1);
    return;
  }
  double x = 0.0;
  double y = 0.0;
  double lastX = 0.0;
  double lastY = 0.0;
  if (fixedOf(at.x, x) && fixedOf(at.y, y)) {
    const std::int64_t ax = static_cast<std::int64_t>(x);
    const std::int64_t ay = static_cast<std::int64_t>(y);
    // A step needs a last position that is itself exact in sixteenths; after a raw one the whole
    // form is used.
    if (!recent.empty() && fixedOf(recent.front().x, lastX) && fixedOf(recent.front().y, lastY)) {
      const std::uint64_t dx = zigzag(ax - static_cast<std::int64_t>(lastX));
      const std::uint64_t dy = zigzag(ay - static_cast<std::int64_t>(lastY));
      // A tie goes to the step. Moving x from 1600 to 1603 costs one byte as a step (6) but two as
      // a whole number (3206).
      if (varintSize(dx) + varintSize(dy) <= varintSize(zigzag(ax)) + varintSize(zigzag(ay))) {
        bytes_.push_back(kFormStep);
        varint(dx);
        varint(dy);
        remember(recent, at);
        return;
      }
    }
    bytes_.push_back(kFormFixed);
    varint(zigzag(ax));
    varint(zigzag(ay));
  } else {
    bytes_.push_back(kFormRaw);
    raw(at.x);
    raw(at.y);
  }
  remember(recent, at);
}

// Axes and keys share one numbering. A new name is added at once, so the caller must write its
// length and characters when `fresh` is set.
int ReplayEventWriter::nameIndex(const std::string& name, bool& fresh) {
  const auto it = std::find(names_.begin(), names_.end(), name);
  fresh = it == names_.end();
  if (!fresh) return static_cast<int>(it - names_.begin());
  names_.push_back(name);
  return static_cast<int>(names_.size()) - 1;
}

// Changes nothing, so a refused event leaves the stream and its tables as they were. Several
// events may share a frame.
bool ReplayEventWriter::accepts(long long frame, const ReplayEvent& e) const {
  if (frame < frame_ || frame >= kMaxFrames) return false;
  switch (e.kind) {
    case ReplayEvent::Kind::Axis:
    case ReplayEvent::Kind::Key: {
      // Written as a negated test so that NaN is refused as well.
      if (e.kind == ReplayEvent::Kind::Axis && !(std::fabs(e.value) <= 1.0f)) return false;
      // A known name passed the checks below when it was first added, and it needs no new number.
      if (std::find(names_.begin(), names_.end(), e.name) != names_.end()) break;
      // Fifteen names give the numbers 0 to 14, which fit the token's four bits.
      if (names_.size() >= kMaxNames || e.name.empty() || e.name.size() > kMaxNameLength) return false;
      for (char c : e.name) {
        if (c < 0x21 || c > 0x7e) return false;
      }
      break;
    }
    case ReplayEvent::Kind::Screen:
      return e.width >= 1 && e.width <= kMaxScreenSide && e.height >= 1 && e.height <= kMaxScreenSide;
    case ReplayEvent::Kind::PointerDown:
    case ReplayEvent::Kind::PointerMove:
    case ReplayEvent::Kind::PointerUp:
      // NaN fails these comparisons too, so it never reaches position().
      return std::fabs(e.position.x) <= kMaxCoordinate && std::fabs(e.position.y) <= kMaxCoordinate;
    default:
      break;
  }
  return true;
}

bool ReplayEventWriter::write(long long frame, const ReplayEvent& e) {
  if (!accepts(frame, e)) return false;
  if (frame > frame_) {
    const long long gap = frame - frame_;
    // The gap is at least 1 here, which leaves argument 0 free to say that a varint follows.
    if (gap < kEscape) {
      token(kNext, static_cast<int>(gap));
    } else {
      token(kNext, 0);
      varint(static_cast<std::uint64_t>(gap));
    }
    frame_ = frame;
  }
  switch (e.kind) {
    // The frame gap above is all this event writes; within the same frame it adds no bytes.
    case ReplayEvent::Kind::Next:
      break;
    case ReplayEvent::Kind::PointerDown:
    case ReplayEvent::Kind::PointerMove:
    case ReplayEvent::Kind::PointerUp: {
      const int kind = e.kind == ReplayEvent::Kind::PointerDown   ? kPointerDown
                       : e.kind == ReplayEvent::Kind::PointerMove ? kPointerMove
                                                                  : kPointerUp;
      auto slot =
          std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.id == e.pointerId; });
      // A new pointer gets the next free number, equal to the count of slots so far, and its id
      // follows once.
      if (slot == slots_.end() && slots_.size() < static_cast<size_t>(kEscape)) {
        token(kind, static_cast<int>(slots_.size()));
        varint(zigzag(e.pointerId));
        slots_.push_back(Slot{e.pointerId, {}});
        // push_back may move the vector's storage, so the iterator is taken again.
        slot = slots_.end() - 1;
      } else if (slot == slots_.end()) {
        // With the slots used up, the id and raw position are written in full every time and no
        // recent list is kept.
        token(kind, kEscape);
        varint(zigzag(e.pointerId));
        raw(e.position.x);
        raw(e.position.y);
        break;
      } else {
        token(kind, static_cast<int>(slot - slots_.begin()));
      }
      position(*slot, e.position);
      break;
    }
    case ReplayEvent::Kind::Axis: {
      bool fresh = false;
      const int index = nameIndex(e.name, fresh);
      token(kAxis, index);
      if (fresh) {
        bytes_.push_back(static_cast<std::uint8_t>(e.name.size()));
        bytes_.insert(bytes_.end(), e.name.begin(), e.name.end());
      }
      // -0 falls through to the raw form, which keeps its sign.
      if (e.value == 0.0f && !std::signbit(e.value)) {
        bytes_.push_back(kAxisZero);
      } else if (e.value == 1.0f) {
        bytes_.push_back(kAxisPlus);
      } else if (e.value == -1.0f) {
        bytes_.push_back(kAxisMinus);
      } else {
        bytes_.push_back(kAxisRaw);
        raw(e.value);
      }
      break;
    }
    case ReplayEvent::Kind::Key: {
      bool fresh = false;
      const int index = nameIndex(e.name, fresh);
      token(e.down ? kKeyDown : kKeyUp, index);
      if (fresh) {
        bytes_.push_back(static_cast<std::uint8_t>(e.name.size()));
        bytes_.insert(bytes_.end(), e.name.begin(), e.name.end());
      }
      break;
    }
    case ReplayEvent::Kind::Screen:
      token(kScreen, 0);
      varint(static_cast<std::uint64_t>(e.width));
      varint(static_cast<std::uint64_t>(e.height));
      break;
    case ReplayEvent::Kind::FocusPause:
      token(kFocusPause, 0);
      break;
  }
  return true;
}
