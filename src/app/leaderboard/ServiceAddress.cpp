/*
 * Turns a configured address into scheme, host, port and base path, and builds request URLs from
 * them. Parse() cuts the text from left to right, checks each piece against a narrow set of
 * characters, and on the first problem gives up with a reason in `why`. origin() and url() join
 * the stored pieces without checking them again, so they depend on the form Parse() leaves:
 * lower-case scheme and host, and a base with no slash at its end.
 */
#include "app/leaderboard/ServiceAddress.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t kMostChars = 200;

bool hostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
}

bool pathChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_' || c == '~' ||
         c == '/';
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::optional<ServiceAddress> ServiceAddress::Parse(std::string_view text, std::string& why) {
  if (text.empty()) {
    why = "the score service's address is empty";
    return std::nullopt;
  }
  if (text.size() > kMostChars) {
    why = "the score service's address is longer than " + std::to_string(kMostChars) + " characters";
    return std::nullopt;
  }
  ServiceAddress a;
  const std::size_t colon = text.find("://");
  // A text without "://" gets an empty scheme and is refused just below, so the colon + 3 further
  // down is reached only with a real position.
  a.scheme = colon == std::string_view::npos ? "" : lower(text.substr(0, colon));
  if (a.scheme != "http" && a.scheme != "https") {
    why = "the score service's address must start with http:// or https://";
    return std::nullopt;
  }
  std::string_view rest = text.substr(colon + 3);
  const std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  if (authority.find('@') != std::string_view::npos) {
    why = "the score service's address must not carry a user or password";
    return std::nullopt;
  }
  a.port = a.scheme == "https" ? 443 : 80;
  std::string_view host = authority;
  // A bracketed host is handled apart because its own colons would be taken for the start of the
  // port. Both branches leave `authority` either empty or starting at the port's colon.
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) {
      why = "the score service's address has an unclosed [ in its host";
      return std::nullopt;
    }
    host = authority.substr(0, close + 1);
    const std::string_view inside = authority.substr(1, close - 1);
    if (inside.empty() || !std::all_of(inside.begin(), inside.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
        })) {
      why = "the score service's address has a bad IPv6 host";
      return std::nullopt;
    }
    authority = authority.substr(close + 1);
    if (!authority.empty() && authority.front() != ':') {
      why = "the score service's address has something after its host";
      return std::nullopt;
    }
  } else {
    const std::size_t portAt = authority.find(':');
    host = authority.substr(0, portAt);
    authority = portAt == std::string_view::npos ? std::string_view() : authority.substr(portAt);
    if (host.empty() || !std::all_of(host.begin(), host.end(), hostChar) || host.front() == '.' ||
        host.front() == '-') {
      why = "the score service's address needs a host name (letters, digits, '-' and '.')";
      return std::nullopt;
    }
  }
  a.host = lower(host);
  if (!authority.empty()) {
    // The length is checked before std::stoi runs, so the number always fits an int: "99999" is
    // converted and then refused by the range, while "123456" is refused by its length.
    const std::string_view digits = authority.substr(1);
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(std::string(digits)) < 1 || std::stoi(std::string(digits)) > 65535) {
      why = "the score service's port must be a number from 1 to 65535";
      return std::nullopt;
    }
    a.port = std::stoi(std::string(digits));
  }
  if (!std::all_of(path.begin(), path.end(), pathChar)) {
    why = "the score service's address may have only a plain path after its host (no ?, # or %)";
    return std::nullopt;
  }
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  // Request paths bring their own leading slash, so "/api/" is kept as "/api" and a lone "/" as
  // nothing; otherwise url() would double the slash.
  a.base = std::string(path);
  return a;
}

std::string ServiceAddress::origin() const {
  // The port is left out only when it is the scheme's own: https on 443 has none, while http on
  // 443 gets ":443".
  const bool usual = (scheme == "http" && port == 80) || (scheme == "https" && port == 443);
  return scheme + "://" + host + (usual ? "" : ":" + std::to_string(port));
}

std::string ServiceAddress::url(std::string_view path) const {
  return origin() + base + std::string(path);
}
