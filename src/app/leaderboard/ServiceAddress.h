#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Where the score service answers, as a player or a page configures it: `http://` or `https://`, a host
/// name or address, an optional port and an optional path the service sits under. Nothing else is
/// taken: no user or password in the address (a secret in the clear), no query, no fragment.
struct ServiceAddress {
  std::string scheme;
  std::string host;
  int port = 0;
  /// "" or "/scores" (no slash at the end).
  std::string base;

  /// The address read from `text`, or nothing with `why` set to a one-line reason.
  [[nodiscard]] static std::optional<ServiceAddress> Parse(std::string_view text, std::string& why);

  /// "http://host:port", the part a connection is opened to.
  [[nodiscard]] std::string origin() const;
  /// The full address of `path` ("/v1/runs") on the service.
  [[nodiscard]] std::string url(std::string_view path) const;
};
