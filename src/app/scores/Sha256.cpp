/*
 * Hashes bytes with OpenSSL's one-shot call; Hex and SameSecret both build on Digest, which throws
 * when hashing fails.
 */
#include "app/scores/Sha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace scores {

std::string Sha256::Digest(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
  return std::string(reinterpret_cast<const char*>(md), length);
}

std::string Sha256::Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const std::string d = Digest(bytes);
  std::string out;
  out.reserve(d.size() * 2);
  // Unsigned, so bytes above 127 give indexes from 0 to 15: 0xa7 becomes "a7".
  for (unsigned char c : d) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

bool Sha256::SameSecret(std::string_view a, std::string_view b) {
  const std::string da = Digest(a);
  const std::string db = Digest(b);
  // Both digests have the same length, so one size serves for the two.
  return CRYPTO_memcmp(da.data(), db.data(), da.size()) == 0;
}

}  // namespace scores
