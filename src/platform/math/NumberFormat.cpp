/*
 * Turns floats into text through snprintf, with significant digits for a single number and fixed
 * decimals for vector coordinates.
 */
#include "platform/math/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  std::string s(buf);
  // printf writes "1e-05"; keep the exponent form short and upper case: "1E-05".
  const auto e = s.find('e');
  if (e != std::string::npos) s[e] = 'E';
  // Negative zero prints as "-0", so its sign is dropped here.
  if (s == "-0") s = "0";
  return s;
}

namespace {
std::string fixed(float v, int decimals) {
  // The largest float takes 40 characters with its sign, leaving room for the point and six
  // decimals; snprintf cuts longer text.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  return buf;
}
}  // namespace

std::string FormatVector(const Vector3& v, int decimals) {
  return "(" + fixed(v.x, decimals) + ", " + fixed(v.y, decimals) + ", " + fixed(v.z, decimals) + ")";
}

std::string FormatVector(const Vector2& v, int decimals) {
  return "(" + fixed(v.x, decimals) + ", " + fixed(v.y, decimals) + ")";
}

}  // namespace platform
