#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "render/XvfbServer.h"

namespace desktop_test {

/// An X display for windows under test: the one set, if it answers, else a private Xvfb that stops
/// with this object. Mesa's software rasteriser is asked for, so pictures match on every machine.
class TestDisplay {
 public:
  TestDisplay() {
    const char* given = std::getenv("DISPLAY");
    if (given != nullptr && *given != '\0' && render_test::XvfbServer::displayAnswers(given)) {
      name_ = given;
    } else {
      server_ = std::make_unique<render_test::XvfbServer>();
      name_ = server_->display();
    }
  }
  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  /// For a child process: the display, software GL, X11 video and OpenAL's silent output.
  [[nodiscard]] std::vector<std::string> environment() const {
    return {"DISPLAY=" + name_, "LIBGL_ALWAYS_SOFTWARE=1", "SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null"};
  }
  /// The same for this process.
  void useHere() const {
    setenv("DISPLAY", name_.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }

 private:
  std::unique_ptr<render_test::XvfbServer> server_;
  std::string name_;
};

}  // namespace desktop_test
