/*
 * Guards nlohmann's parser with a single linear scan of the brackets, which uses no recursion, so
 * text nested too deep is refused before any value is built.
 */
#include "platform/resources/BoundedJson.h"

namespace platform {

int BoundedJson::Depth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // whatever is escaped is part of the string
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest) {
          deepest = depth;
          // For a limit of 0 or more this returns limit + 1, which is enough for Parse to refuse:
          // with limit 2, "[[[[" gives 3 and the fourth bracket is never looked at.
          if (deepest > limit) return deepest;
        }
        break;
      case ']':
      case '}':
        // An unbalanced close is the parser's to report.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

nlohmann::json BoundedJson::Parse(const std::string& text, int maxDepth) {
  if (Depth(text, maxDepth) > maxDepth) {
    throw TooDeep("nested deeper than " + std::to_string(maxDepth) + " levels");
  }
  return nlohmann::json::parse(text);
}

}  // namespace platform
