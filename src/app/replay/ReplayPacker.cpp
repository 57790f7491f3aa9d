/*
 * Compresses bytes with an adaptive binary range coder and restores them. Pack sends each byte
 * through Encoder, highest bit first, with odds picked from Model by the previous byte and the
 * bits already coded; Unpack makes the same walk with Decoder. Both sides start from even odds and
 * adapt after each bit in the same way, so a change to the arithmetic or the order must be made on
 * both, and data packed before it would no longer unpack. flush() must follow the last bit.
 */
#include "app/replay/ReplayPacker.h"

#include <array>
#include <memory>
#include <string>

#include "app/replay/ReplayError.h"

namespace {

// Odds of a zero bit in 1/32768ths; they move a sixteenth of the way to each bit seen, fine enough that
// a byte that always comes costs almost nothing.
constexpr std::uint32_t kOddsBits = 15;
constexpr std::uint16_t kEven = 1u << (kOddsBits - 1);
constexpr int kAdapt = 4;
// Keeping the range at or above this leaves at least 512 after the shift by 15, so a bound never
// becomes zero.
constexpr std::uint32_t kTop = 1u << 24;

// One set of odds per previous byte and per place in the bit tree of the byte being coded.
struct Model {
  // Takes 128 KB, which is why Pack and Unpack put it on the heap. Places 1 to 255 of each row are
  // used.
  std::array<std::array<std::uint16_t, 256>, 256> odds;
  Model() {
    for (auto& row : odds) row.fill(kEven);
  }
};

// From 16384 a zero leads to 17408 and a one to 15360. The rounded shift stops the odds at 15 and
// 32753, so both outcomes keep a share of the range.
void adapt(std::uint16_t& odds, int bit) {
  if (bit == 0) {
    odds = static_cast<std::uint16_t>(odds + (((1u << kOddsBits) - odds) >> kAdapt));
  } else {
    odds = static_cast<std::uint16_t>(odds - (odds >> kAdapt));
  }
}

class Encoder {
 public:
  explicit Encoder(std::vector<std::uint8_t>& out) : out_(out) {}
  // Splits the range in proportion to the odds: a zero keeps the lower part, a one the upper. A
  // likely bit shrinks the range little and so costs little.
  void bit(std::uint16_t& odds, int bit) {
    const std::uint32_t bound = (range_ >> kOddsBits) * odds;
    if (bit == 0) {
      range_ = bound;
    } else {
      low_ += bound;
      range_ -= bound;
    }
    adapt(odds, bit);
    while (range_ < kTop) {
      range_ <<= 8u;
      shift();
    }
  }
  void flush() {
    // Five shifts push out the waiting byte and the four still in `low_`.
    for (int i = 0; i < 5; ++i) shift();
  }

 private:
  // Bytes wait in `cache_` (and a run of 0xff behind it) until a carry can no longer reach them.
  void shift() {
    if (static_cast<std::uint32_t>(low_) < 0xff000000u || (low_ >> 32u) != 0) {
      const auto carry = static_cast<std::uint8_t>(low_ >> 32u);
      std::uint8_t pending = cache_;
      do {
        // With 0x41 and two 0xff bytes waiting, a carry writes 0x42 0x00 0x00; without one they go
        // out unchanged.
        out_.push_back(static_cast<std::uint8_t>(pending + carry));
        pending = 0xff;
      } while (--cacheSize_ != 0);
      cache_ = static_cast<std::uint8_t>(low_ >> 24u);
    }
    ++cacheSize_;
    low_ = (low_ & 0x00ffffffu) << 8u;
  }

  std::vector<std::uint8_t>& out_;
  std::uint64_t low_ = 0;
  std::uint32_t range_ = 0xffffffffu;
  // This zero becomes the first byte of the stream, which Decoder checks for.
  std::uint8_t cache_ = 0;
  std::uint64_t cacheSize_ = 1;
};

class Decoder {
 public:
  explicit Decoder(const std::vector<std::uint8_t>& in) : in_(in) {
    if (next() != 0) fail("its first byte is not one the game writes");
    for (int i = 0; i < 4; ++i) code_ = (code_ << 8u) | next();
  }
  int bit(std::uint16_t& odds) {
    const std::uint32_t bound = (range_ >> kOddsBits) * odds;
    int bit = 0;
    // `code_` is the distance from the bottom of the current range, so comparing it with the bound
    // tells which part the encoder chose.
    if (code_ < bound) {
      range_ = bound;
    } else {
      code_ -= bound;
      range_ -= bound;
      bit = 1;
    }
    adapt(odds, bit);
    // Mirrors the encoder's loop, taking in one byte wherever it shifted one out.
    while (range_ < kTop) {
      range_ <<= 8u;
      code_ = (code_ << 8u) | next();
    }
    return bit;
  }
  [[nodiscard]] bool atEnd() const noexcept { return at_ == in_.size(); }
  [[noreturn]] static void fail(const char* what) {
    throw ReplayError(std::string("replay is damaged: its packed input ") + what);
  }

 private:
  std::uint32_t next() {
    if (at_ >= in_.size()) fail("ends too early");
    return in_[at_++];
  }

  const std::vector<std::uint8_t>& in_;
  std::size_t at_ = 0;
  std::uint32_t range_ = 0xffffffffu;
  std::uint32_t code_ = 0;
};

}  // namespace

std::vector<std::uint8_t> ReplayPacker::Pack(const std::vector<std::uint8_t>& plain) {
  std::vector<std::uint8_t> out;
  out.reserve(plain.size() / 4 + 16);
  const auto model = std::make_unique<Model>();
  Encoder encoder(out);
  std::uint8_t previous = 0;
  for (const std::uint8_t byte : plain) {
    auto& odds = model->odds[previous];
    // Starts at 1 and doubles with each bit, so every prefix has its own place: after the bits 1,
    // 0 it is 6.
    std::size_t node = 1;
    for (int i = 7; i >= 0; --i) {
      const int bit = (byte >> i) & 1;
      encoder.bit(odds[node], bit);
      node = node * 2 + static_cast<std::size_t>(bit);
    }
    previous = byte;
  }
  encoder.flush();
  return out;
}

std::vector<std::uint8_t> ReplayPacker::Unpack(const std::vector<std::uint8_t>& packed, std::size_t size,
                                               std::size_t maxSize) {
  // Comes before the reserve, so a false length cannot claim a huge block.
  if (size > maxSize) throw ReplayError("replay is damaged: its input is longer than any run's");
  std::vector<std::uint8_t> plain;
  plain.reserve(size);
  const auto model = std::make_unique<Model>();
  Decoder decoder(packed);
  std::uint8_t previous = 0;
  while (plain.size() < size) {
    auto& odds = model->odds[previous];
    std::size_t node = 1;
    while (node < 256) node = node * 2 + static_cast<std::size_t>(decoder.bit(odds[node]));
    // After eight bits the node is 256 plus the byte: 321 means 65.
    previous = static_cast<std::uint8_t>(node - 256);
    plain.push_back(previous);
  }
  // Decoder reads five bytes at the start and one per shift, exactly what Encoder wrote, so
  // leftover bytes mean damage.
  if (!decoder.atEnd()) Decoder::fail("goes on after its end");
  return plain;
}
