/*
 * Finds and reads packaged text, parses JSON into a document or one error line, and passes a few
 * engine settings through. A resource name is checked, resolved to a regular file under the
 * resources folder, and then read up to a size cap. JSON goes through the depth-bounded parser,
 * and its failures are either logged or handed to the caller. Nothing is cached here: each call
 * asks the current engine or the disk again.
 */
#include "platform/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/log/Debug.h"
#include "platform/resources/BoundedJson.h"
#include "platform/resources/SafeFile.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
// Judges whole path parts, as text: "a/../b" is refused although it would stay inside, while
// "a..b" passes.
bool isSafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  for (const auto& part : fs::path(name)) {
    if (part == "..") return false;
  }
  return true;
}

// Packaged text files are small; the cap keeps a misplaced device or huge file from flooding memory.
constexpr std::size_t kMostResourceBytes = 16u << 20;

bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
}  // namespace

std::optional<std::string> Resources::FindPath(const std::string& name) {
  if (!isSafeName(name)) return std::nullopt;
  const fs::path dir(Engine::current().settings().resourcesDir);
  // The order decides between rivals: with both "level" and "level.json" present, "level" wins,
  // but a folder called "level" fails isFile and the search goes on.
  for (const char* ext : {"", ".json", ".txt"}) {
    const fs::path p = dir / (name + ext);
    if (isFile(p)) return p.string();
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  const std::optional<std::string> path = FindPath(name);
  if (!path) return std::nullopt;
  SafeFile::ReadResult file = SafeFile::Read(*path, kMostResourceBytes);
  if (file.status != SafeFile::ReadStatus::Read) return std::nullopt;
  // A member of a local is not moved implicitly on return; without std::move the text would be
  // copied.
  return std::move(file.text);
}

std::string Application::dataPath() {
  return Engine::current().settings().dataPath;
}
void Application::Quit() {
  Engine::current().requestQuit();
}
bool Application::isQuitRequested() {
  return Engine::current().quitRequested();
}

std::string TextFile::ReadAllText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Could not read file \"" + path + "\"");
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) throw std::runtime_error("Could not read file \"" + path + "\"");
  return buffer.str();
}

std::optional<nlohmann::json> TextFile::ParseJson(const std::string& text, const std::string& source) {
  std::string error;
  std::optional<nlohmann::json> doc = TryParseJson(text, source, error);
  if (!doc) Debug::Log(error);
  return doc;
}

std::optional<nlohmann::json> TextFile::TryParseJson(const std::string& text, const std::string& source,
                                                     std::string& error) {
  try {
    return BoundedJson::Parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // nlohmann reports a byte offset; people want line and column.
    size_t line = 1, column = 1;
    const size_t end = std::min(e.byte == 0 ? 0 : e.byte - 1, text.size());
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string message = e.what();
    if (auto pos = message.find("syntax error"); pos != std::string::npos) message = message.substr(pos);
    error = source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
  } catch (const nlohmann::json::exception& e) {
    // Not a syntax error but still no usable document (a number too large for a double ...).
    error = source + ": " + e.what();
  } catch (const BoundedJson::TooDeep& e) {
    // TooDeep is not one of nlohmann's exceptions, so without its own handler it would escape to
    // the caller.
    error = source + ": " + e.what();
  }
  return std::nullopt;
}

int Screen::width() {
  return Engine::current().settings().screenWidth;
}
int Screen::height() {
  return Engine::current().settings().screenHeight;
}

}  // namespace platform
