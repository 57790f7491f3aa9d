/*
 * Supplies the load, save, remove and damage callbacks through which a replay shelf reaches files
 * in one folder. Loads read the file directly, while saves are handed to a background writer kept
 * per name in writers_. An empty folder path turns storage off: loads find nothing and saves and
 * removals do nothing. The callbacks hold a pointer to this object, so it must outlive every store
 * it gives out.
 */
#include "app/desktop/ReplayFolder.h"

#include <filesystem>
#include <system_error>

#include "app/replay/ReplayFile.h"
#include "platform/log/Debug.h"
#include "platform/log/TextExcerpt.h"
#include "platform/resources/BackgroundFileWriter.h"
#include "platform/resources/SafeFile.h"

using platform::Debug;
using platform::SafeFile;

ReplayFolder::ReplayFolder(std::string folder, MayWrite mayWrite)
    : folder_(std::move(folder)), mayWrite_(std::move(mayWrite)) {}

// Defined here, where BackgroundFileWriter is a complete type, because the header only declares it
// and unique_ptr needs the full type to delete it. The flush comes before writers_ is destroyed.
ReplayFolder::~ReplayFolder() {
  flush();
}

std::string ReplayFolder::PathBeside(const std::string& prefsPath) {
  const std::string::size_type slash = prefsPath.find_last_of('/');
  const std::string::size_type dot = prefsPath.find_last_of('.');
  // The dot must lie at least two past the slash, so "dir/.prefs" counts as a name without an
  // extension and becomes "dir/.prefs.replays".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? prefsPath.substr(0, dot) : prefsPath) + ".replays";
}

std::string ReplayFolder::fileOf(const std::string& name) const {
  // The daily bests and the medals are small JSON texts; the rest are replays.
  return folder_ + "/" + name + (name == "daily" || name == "medals" ? ".json" : ".replay");
}

void ReplayFolder::flush() {
  for (auto& [name, writer] : writers_) writer->flush();
}

ReplayShelf::Store ReplayFolder::store() {
  ReplayShelf::Store s;
  s.load = [this](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
    if (folder_.empty()) return std::nullopt;
    const std::string path = fileOf(name);
    const SafeFile::ReadResult file = SafeFile::Read(path, ReplayFile::kMaxBytes);
    // A missing file is an ordinary empty slot, so it is reported without a log line.
    if (file.status == SafeFile::ReadStatus::Missing) return std::nullopt;
    // Larger than anything kept here is damage: no bytes, which no reader takes, so it is set aside
    // rather than written over by the next save.
    if (file.status == SafeFile::ReadStatus::TooLarge) return std::vector<std::uint8_t>{};
    if (file.status != SafeFile::ReadStatus::Read) {
      Debug::Log("replays: cannot read " + path + "; it is left as it is");
      return std::nullopt;
    }
    return std::vector<std::uint8_t>(file.text.begin(), file.text.end());
  };
  s.onDamaged = [this](const std::string& name, const std::string& why) {
    const std::string path = fileOf(name);
    std::string error;
    if (const auto aside = SafeFile::SetAside(path, error)) {
      Debug::Log("replays: " + path + " does not read (" + why + "); set aside as " + *aside);
    } else {
      Debug::Log("replays: " + path + " does not read (" + why + ") and could not be set aside (" + error +
                 ")");
    }
  };
  s.save = [this](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // An empty mayWrite_ means writing is allowed; it is tested first because calling an empty
    // std::function throws.
    if (folder_.empty() || (mayWrite_ && !mayWrite_())) return;
    std::error_code ec;
    // A folder that already exists is no error here, so this can run before every save.
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
      Debug::Log("replays: cannot make " + folder_ + " (" + ec.message() + "); replays are not kept");
      return;
    }
    // operator[] leaves a null pointer for a new name; the writer is made on its first save and
    // reused for later ones.
    auto& writer = writers_[name];
    if (!writer) writer = std::make_unique<platform::BackgroundFileWriter>(fileOf(name));
    writer->submit(std::string(bytes.begin(), bytes.end()));
  };
  s.writable = [this] { return !folder_.empty() && (!mayWrite_ || mayWrite_()); };
  s.remove = [this](const std::string& name) {
    if (folder_.empty() || (mayWrite_ && !mayWrite_())) return;
    // A write still under way could bring the file back after its removal, so the writer is
    // drained and dropped first. A later save under this name makes a new writer.
    if (auto it = writers_.find(name); it != writers_.end()) {
      it->second->flush();
      writers_.erase(it);
    }
    std::error_code ec;
    // The error code overload does not throw on a file system failure, and a file that is already
    // gone is not an error. The result is not reported.
    std::filesystem::remove(fileOf(name), ec);
  };
  return s;
}
