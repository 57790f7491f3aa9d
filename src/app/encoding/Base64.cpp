/*
 * Turns bytes into padded base64 text and back, four characters for each group of three bytes.
 * Both directions gather a group in the low 24 bits of one integer and share one alphabet:
 * encoding indexes it directly, decoding goes through a reverse table built from it at compile
 * time. Decoding refuses bad text rather than repairing it.
 */
#include "app/encoding/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Filled with -1 first, so a character outside the alphabet, '=' included, differs from 'A', whose
// value is 0.
constexpr std::array<std::int8_t, 256> MakeValues() {
  std::array<std::int8_t, 256> v{};
  for (auto& x : v) x = -1;
  for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return v;
}

constexpr std::array<std::int8_t, 256> kValues = MakeValues();

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16 |
                            static_cast<unsigned char>(bytes[i + 1]) << 8 |
                            static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += kAlphabet[n & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One byte left over gives two characters and "==", two give three and "=". The single byte
    // 'M' (0x4D) splits into 19 and 16, so it becomes "TQ==".
    std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Only the last group may be short. A '=' anywhere else is looked up like other characters,
    // yields -1 and is refused.
    const size_t chars = last ? 4 - pad : 4;
    std::uint32_t n = 0;
    for (size_t k = 0; k < 4; ++k) {
      std::int8_t v = 0;
      if (k < chars) {
        v = kValues[static_cast<unsigned char>(text[i + k])];
        if (v < 0) return std::nullopt;
      }
      n = n << 6 | static_cast<std::uint32_t>(v);
    }
    // Bits beyond the last whole byte must be zero, so each byte string has exactly one spelling.
    if (chars == 2 && (n & 0xFFFF) != 0) return std::nullopt;
    // Three characters carry 18 bits and two bytes take 16; the two spare bits land in bits 6 and
    // 7 of n.
    if (chars == 3 && (n & 0xFF) != 0) return std::nullopt;
    out += static_cast<char>(n >> 16 & 0xFF);
    if (chars >= 3) out += static_cast<char>(n >> 8 & 0xFF);
    if (chars == 4) out += static_cast<char>(n & 0xFF);
  }
  return out;
}
