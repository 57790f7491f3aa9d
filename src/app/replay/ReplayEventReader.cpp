/*
 * Unpacks a byte stream into input events, moving at_ forward through byte(), which does the
 * bounds check for every read. Pointers and names are sent in full once and then referred to by
 * index, so slots_ and names_ grow as the stream is read and events can only be decoded in order
 * from the start. Frame gaps are not returned but added to frame_, which callers read after each
 * event. A fault throws through fail() and leaves the reader partway through an event, so it
 * should not be used afterwards.
 */
#include "app/replay/ReplayEventReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "app/replay/ReplayError.h"
#include "app/replay/ReplayStreamCodes.h"

using namespace ReplayStreamCodes;

namespace {

// Undoes the mapping that keeps small negative numbers short: 0, 1, 2, 3 become 0, -1, 1, -2.
std::int64_t unzigzag(std::uint64_t v) {
  return static_cast<std::int64_t>(v >> 1u) ^ -static_cast<std::int64_t>(v & 1u);
}

}  // namespace

void ReplayEventReader::fail(const std::string& what) const {
  // at_ has already passed the last byte read, so the reported offset is the one after it.
  throw ReplayError("replay input is damaged at byte " + std::to_string(at_) + " of its events: " + what);
}

std::uint8_t ReplayEventReader::byte() {
  if (at_ >= bytes_.size()) fail("it ends in the middle of an event");
  return bytes_[at_++];
}

std::uint64_t ReplayEventReader::varint() {
  std::uint64_t v = 0;
  // Each byte carries seven bits, lowest group first, and its top bit says that more follow: 0x96
  // 0x01 is 22 + 128 = 150. The shift limit stops a number after ten bytes.
  for (int shift = 0; shift < 64; shift += 7) {
    const std::uint8_t b = byte();
    v |= static_cast<std::uint64_t>(b & 0x7fu) << shift;
    if ((b & 0x80u) == 0) return v;
  }
  fail("a number runs on too long");
}

float ReplayEventReader::raw() {
  std::uint32_t bits = 0;
  // The bytes are put together lowest first, so the result does not depend on the machine's byte
  // order.
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
  float v = 0.0f;
  std::memcpy(&v, &bits, sizeof v);
  // NaN must be stopped here, since a test such as fabs(v) > kMaxCoordinate is false for it and
  // would let it through.
  if (!std::isfinite(v)) fail("a value is not a number");
  return v;
}

float ReplayEventReader::fixed(std::int64_t sixteenths) {
  // The range is checked on the whole number before it is narrowed to float.
  if (static_cast<double>(std::llabs(sixteenths)) >= kMaxFixed) fail("a position is out of range");
  const float v = static_cast<float>(static_cast<double>(sixteenths) / kSubpixels);
  if (std::fabs(v) > kMaxCoordinate) fail("a position is out of range");
  return v;
}

platform::Vector2 ReplayEventReader::position(Slot& slot) {
  std::vector<platform::Vector2>& recent = slot.recent;
  const int form = byte();
  platform::Vector2 at{0.0f};
  if (form >= kFormRecent) {
    const auto index = static_cast<std::size_t>(form - kFormRecent);
    if (index >= recent.size()) fail("a pointer goes back to a position it does not have");
    at = recent[index];
    // Moves the reused position to the front without adding a copy: with A, B, C and index 2 the
    // list becomes C, A, B. Later indexes and steps count on this order.
    std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(index),
                recent.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    return at;
  }
  if (form == kFormRaw) {
    at.x = raw();
    at.y = raw();
    if (std::fabs(at.x) > kMaxCoordinate || std::fabs(at.y) > kMaxCoordinate)
      fail("a position is out of range");
  } else if (form == kFormStep || form == kFormFixed) {
    const std::uint64_t ux = varint();
    const std::uint64_t uy = varint();
    // Keeps each decoded value within 2^39 either way, before the last position is added to it.
    if (ux > (1ULL << 40) || uy > (1ULL << 40)) fail("a position is out of range");
    std::int64_t x = unzigzag(ux);
    std::int64_t y = unzigzag(uy);
    if (form == kFormStep) {
      if (recent.empty()) fail("a pointer moves before it has a position");
      const double lastX = static_cast<double>(recent.front().x) * kSubpixels;
      const double lastY = static_cast<double>(recent.front().y) * kSubpixels;
      // A step counts in units of 1/kSubpixels, so the position it starts from must lie on that
      // grid. A raw one may not, and the cast below would then drop its fraction.
      if (std::floor(lastX) != lastX || std::floor(lastY) != lastY)
        fail("a position moves by a step from a raw one");
      x += static_cast<std::int64_t>(lastX);
      y += static_cast<std::int64_t>(lastY);
    }
    at = {fixed(x), fixed(y)};
  } else {
    fail("a position is not one the game writes");
  }
  // The newest position goes first, because a step starts from the front; beyond the cap the
  // oldest is dropped.
  recent.insert(recent.begin(), at);
  if (recent.size() > static_cast<std::size_t>(kRecentPositions)) recent.pop_back();
  return at;
}

int ReplayEventReader::pointerId(int arg, Slot*& slot) {
  slot = nullptr;
  // An index below the slot count is a known pointer and needs no more bytes. The next free index
  // introduces a pointer, with its id following.
  if (arg < static_cast<int>(slots_.size())) {
    slot = &slots_[static_cast<size_t>(arg)];
    return slot->id;
  }
  const std::int64_t id = unzigzag(varint());
  if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
    fail("a pointer id is too big");
  // An escaped pointer gets no slot, so `slot` stays null and next() reads its position raw.
  if (arg == kEscape) return static_cast<int>(id);
  if (arg != static_cast<int>(slots_.size())) fail("a pointer is used before it is named");
  for (const Slot& s : slots_) {
    if (s.id == id) fail("a pointer is named twice");
  }
  slots_.push_back(Slot{static_cast<int>(id), {}});
  // Taken after push_back, which may move the slots; the pointer holds only until another slot is
  // added.
  slot = &slots_.back();
  return slot->id;
}

std::string ReplayEventReader::name(int arg) {
  if (arg < static_cast<int>(names_.size())) return names_[static_cast<size_t>(arg)];
  // Names use the same scheme as pointers: an index equal to the count defines the next name, and
  // a larger one is an error.
  if (arg != static_cast<int>(names_.size()) || names_.size() >= kMaxNames)
    fail("a name is used before it is given");
  const std::size_t length = byte();
  if (length == 0 || length > kMaxNameLength) fail("a name has a bad length");
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = static_cast<char>(byte());
    // Bytes from 0x80 up fail whichever way char is signed: they are either negative or above
    // 0x7e.
    if (c < 0x21 || c > 0x7e) fail("a name has a character the game never uses");
    out.push_back(c);
  }
  for (const std::string& n : names_) {
    if (n == out) fail("a name is given twice");
  }
  names_.push_back(out);
  return out;
}

bool ReplayEventReader::next(ReplayEvent& e) {
  while (at_ < bytes_.size()) {
    const std::uint8_t t = byte();
    // The low four bits give the kind and the high four a small argument, so 0x31 is kind 1 with
    // argument 3.
    const int kind = t & 0x0f;
    const int arg = t >> 4;
    e = ReplayEvent{};
    switch (kind) {
      case kNext: {
        // Gaps of 1 to 15 fit in the argument; 0 means that the length follows as a varint.
        const std::uint64_t gap = arg != 0 ? static_cast<std::uint64_t>(arg) : varint();
        // The gap is compared with kMaxFrames on its own first, so the cast and the addition after
        // it cannot overflow.
        if (gap == 0 || gap >= static_cast<std::uint64_t>(kMaxFrames) ||
            frame_ + static_cast<long long>(gap) >= kMaxFrames) {
          fail("a frame gap is out of range");
        }
        frame_ += static_cast<long long>(gap);
        continue;
      }
      case kPointerDown:
      case kPointerMove:
      case kPointerUp: {
        e.kind = kind == kPointerDown   ? ReplayEvent::Kind::PointerDown
                 : kind == kPointerMove ? ReplayEvent::Kind::PointerMove
                                        : ReplayEvent::Kind::PointerUp;
        Slot* slot = nullptr;
        e.pointerId = pointerId(arg, slot);
        // Without a slot there is no history to step from or go back to, so both coordinates come
        // in full.
        if (slot == nullptr) {
          e.position.x = raw();
          e.position.y = raw();
          if (std::fabs(e.position.x) > kMaxCoordinate || std::fabs(e.position.y) > kMaxCoordinate) {
            fail("a position is out of range");
          }
        } else {
          e.position = position(*slot);
        }
        return true;
      }
      case kAxis: {
        e.kind = ReplayEvent::Kind::Axis;
        e.name = name(arg);
        // The three common values take one byte; other values follow as a raw float.
        const std::uint8_t how = byte();
        if (how == kAxisZero) {
          e.value = 0.0f;
        } else if (how == kAxisPlus) {
          e.value = 1.0f;
        } else if (how == kAxisMinus) {
          e.value = -1.0f;
        } else if (how == kAxisRaw) {
          e.value = raw();
          if (!(std::fabs(e.value) <= 1.0f)) fail("an axis value is outside -1..1");
        } else {
          fail("an axis value has an unknown form");
        }
        return true;
      }
      case kKeyDown:
      case kKeyUp:
        e.kind = ReplayEvent::Kind::Key;
        e.name = name(arg);
        e.down = kind == kKeyDown;
        return true;
      case kScreen: {
        if (arg != 0) fail("a screen event has an argument");
        e.kind = ReplayEvent::Kind::Screen;
        const std::uint64_t w = varint();
        const std::uint64_t h = varint();
        if (w < 1 || w > static_cast<std::uint64_t>(kMaxScreenSide) || h < 1 ||
            h > static_cast<std::uint64_t>(kMaxScreenSide)) {
          fail("a screen size is out of range");
        }
        e.width = static_cast<int>(w);
        e.height = static_cast<int>(h);
        return true;
      }
      case kFocusPause:
        if (arg != 0) fail("a pause event has an argument");
        e.kind = ReplayEvent::Kind::FocusPause;
        return true;
      default:
        fail("unknown event kind " + std::to_string(kind));
    }
  }
  // Reached only between events, since a stream cut inside one throws from byte(). A gap at the
  // very end still counts in frame().
  return false;
}
