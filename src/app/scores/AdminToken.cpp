/*
 * Loads the admin secret from a file if one is named, else from the environment, and checks
 * authorization values against it. With neither source the token is empty and Accepts() refuses
 * everything.
 */
#include "app/scores/AdminToken.h"

#include <cstdlib>
#include <fstream>

#include "app/scores/Sha256.h"

namespace scores {

namespace {

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
    s.pop_back();
  size_t start = 0;
  while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
  return s.substr(start);
}

}  // namespace

AdminToken AdminToken::Load(const std::optional<std::string>& file) {
  std::string secret;
  std::string from;
  if (file) {
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the admin token file " + *file);
    // Only the first line counts; trimming then drops a trailing carriage return, and the length
    // is measured after that, so padding does not help a short token.
    std::getline(in, secret);
    from = *file;
  } else if (const char* env = std::getenv(kEnvironment)) {
    secret = env;
    from = kEnvironment;
  } else {
    return {};
  }
  secret = Trimmed(secret);
  if (secret.size() < kMinLength) {
    throw std::runtime_error("the admin token in " + from + " is shorter than " + std::to_string(kMinLength) +
                             " characters");
  }
  return AdminToken(std::move(secret));
}

bool AdminToken::Accepts(std::string_view authorization) const {
  // Without this, "Bearer " followed by nothing would be compared with an empty secret.
  if (secret_.empty()) return false;
  constexpr std::string_view kScheme = "Bearer ";
  if (authorization.substr(0, kScheme.size()) != kScheme) return false;
  return Sha256::SameSecret(authorization.substr(kScheme.size()), secret_);
}

}  // namespace scores
