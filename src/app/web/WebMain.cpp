// The game in a browser page. The page's script hands over the address's options as arguments, then
// this sets the game up and lets the browser's animation frames drive it.

#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/web/WebGame.h"
#include "app/web/WebPageBridge.h"

namespace {

std::unique_ptr<WebGame> game;
std::string reply;

void frame() {
  game->tick(emscripten_get_now());
}

}  // namespace

// Called by the page's pagehide handler and its tests.
extern "C" {
EMSCRIPTEN_KEEPALIVE void cannon_name_typed(const char* text) {
  if (game && text) game->nameTyped(text);
}
EMSCRIPTEN_KEEPALIVE void cannon_page_hidden() {
  if (game) game->pageHidden();
}
EMSCRIPTEN_KEEPALIVE const char* cannon_state() {
  reply = game ? game->stateJson() : "null";
  return reply.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* cannon_import_replay(const char* base64) {
  reply = game && base64 ? game->importReplay(base64) : "the game is not running";
  return reply.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* cannon_control(const char* name) {
  reply = game && name ? game->controlJson(name) : "null";
  return reply.c_str();
}
}

int main(int argc, char** argv) {
  std::vector<std::string> problems;
  const WebOptions options = WebOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), problems);
  for (const std::string& p : problems) cannon_console_log(("options: " + p).c_str());
  game = std::make_unique<WebGame>(options);
  if (!game->start()) {
    game.reset();
    return 1;
  }
  // The browser's animation frames: at the display's rate, none while the page is hidden.
  emscripten_set_main_loop(frame, 0, EM_FALSE);
  return 0;
}
