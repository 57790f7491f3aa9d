/*
 * Sends score requests through the page's fetch and holds each answer until the game asks for it.
 * send() files the callback under a new id, answered() moves it with its result from waiting_ to
 * ready_, and poll() runs it.
 */
#include "app/web/FetchScoreTransport.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "app/web/WebPageBridge.h"

namespace {
// One transport at a time answers the page.
FetchScoreTransport* g_current = nullptr;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void cannon_fetch_done(int id, int status, char* bytes, int size) {
  std::string body = bytes && size > 0 ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
  // Freed even when no transport is left to take the answer.
  std::free(bytes);
  if (g_current) g_current->answered(id, status, std::move(body));
}

FetchScoreTransport::FetchScoreTransport() {
  g_current = this;
}

FetchScoreTransport::~FetchScoreTransport() {
  // A newer transport may have taken the slot already; it must keep it.
  if (g_current == this) g_current = nullptr;
}

void FetchScoreTransport::send(const std::string& method, const std::string& url, std::string body,
                               Done done) {
  const int id = next_++;
  // Filed before the request starts, so an answer always finds its callback.
  waiting_[id] = std::move(done);
  cannon_fetch(id, method.c_str(), url.c_str(), body.c_str());
}

void FetchScoreTransport::answered(int id, int status, std::string body) {
  const auto it = waiting_.find(id);
  if (it == waiting_.end()) return;
  Answer a;
  a.status = status;
  a.body = std::move(body);
  if (status == 0) a.error = "the browser's fetch() got no answer";
  ready_.emplace_back(std::move(it->second), std::move(a));
  waiting_.erase(it);
}

void FetchScoreTransport::poll() {
  std::vector<std::pair<Done, Answer>> ready;
  // Callbacks may call send() or poll() themselves; swapping first keeps the list being walked
  // unchanged.
  ready.swap(ready_);
  for (auto& [done, answer] : ready) {
    if (done) done(std::move(answer));
  }
}
