#include "app/notices/SaveNoticeLabel.h"

#include <algorithm>
#include <sstream>

#include "platform/resources/Resources.h"
#include "platform/ui/GUI.h"

namespace {
// Word-wraps `text` to lines of at most `columns` characters (a longer word gets a line of its own).
std::vector<std::string> wrap(const std::string& text, std::size_t columns) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > columns) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
}  // namespace

void SaveNoticeLabel::OnGUI() {
  const auto width = static_cast<float>(platform::Screen::width());
  const auto height = static_cast<float>(platform::Screen::height());
  platform::GUIStyle style;
  // The menus' headings start 170 of the layout's 1080 units of width down: two lines of a smaller
  // size across nearly the whole width fit above them.
  style.fontSize = std::max(12, static_cast<int>(overMenu ? width / 30.0f : height / 48.0f));
  style.textColor = color;
  style.alignment = platform::TextAnchor::UpperCenter;
  // In a run: below the labels down the top left (the points, then the level, whose label ends 265 of
  // the layout's 1080 units of width down) and clear of the buttons on the right.
  const float margin = width * (overMenu ? 0.05f : 0.15f);
  const float top = overMenu ? width * 0.012f : std::max(height * 0.11f, width * (280.0f / 1080.0f));
  const float usable = width - 2.0f * margin;
  if (text != wrappedFor_ || usable != wrappedWidth_) {
    // About half the font size per character is the width of an average glyph.
    const auto columns = static_cast<std::size_t>(std::max(8.0f, usable / (0.55f * style.fontSize)));
    lines_ = wrap(text, columns);
    wrappedFor_ = text;
    wrappedWidth_ = usable;
  }
  const float lineHeight = style.fontSize * 1.25f;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    platform::GUI::Label(platform::Rect{margin, top + lineHeight * static_cast<float>(i), usable, lineHeight},
                         lines_[i], style);
  }
}
