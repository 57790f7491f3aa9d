/*
 * Answers the leaderboard's HTTP requests. Each one passes the pre-routing step (start time,
 * cross-origin header, rate limit), then a route that asks the submissions or the store, then the
 * logger; failures without a body get one from the error handler in between. Answers are JSON sent
 * through Send, except a replay download, which is raw bytes. Bind() has to come before Run(),
 * while Stop() may come at any point, so the server class here tracks its socket under a mutex.
 */
#include "app/scores/ScoresServer.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "app/encoding/Base64.h"
#include "app/scores/PlayerName.h"
#include "app/scores/UtcDate.h"

namespace scores {

namespace {

using Clock = std::chrono::steady_clock;

// Set when routing starts, read by the logger on the same thread.
thread_local Clock::time_point t_started;

constexpr std::int64_t kDefaultTop = 10;
// The refusal text in the board route spells this number out, so the two change together.
constexpr std::int64_t kMostTop = 100;

// Bytes that are not valid UTF-8 are replaced while dumping; the default handler would throw
// instead and lose the answer.
void Send(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  res.set_content(reply.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                  "application/json");
}

// Words for failures that arrive without a body of their own, such as an unknown path. Statuses
// not listed fall in two groups: 503 gives "internal error", 403 gives "refused".
const char* StatusText(int status) {
  switch (status) {
    case 400:
      return "bad request";
    case 404:
      return "no such address";
    case 405:
      return "method not allowed";
    case 408:
      return "the request took too long to arrive";
    case 413:
      return "body is too large";
    case 414:
      return "address is too long";
    case 429:
      return "too many requests";
    default:
      return status >= 500 ? "internal error" : "refused";
  }
}

nlohmann::json EntryJson(const BoardEntry& e) {
  return {{"rank", e.rank},
          {"name", e.name},
          {"points", e.points},
          {"level", e.level},
          {"replay", "/v1/replays/" + e.key}};
}

// The form Sha256::Hex writes: 64 lowercase digits. The routes test it first, so a malformed key
// never reaches the store.
bool IsKey(const std::string& s) {
  return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// cpp-httplib's stop() acts only once listening has begun, and its server never closes a socket it bound
// but did not listen on: a stop that comes before would leave the port taking connections no one
// answers. This one shuts the socket whenever the stop comes, and closes it once nothing can use it.
class StoppableServer : public httplib::Server {
 public:
  StoppableServer() = default;
  StoppableServer(const StoppableServer&) = delete;
  StoppableServer& operator=(const StoppableServer&) = delete;
  // Covers a server that was bound but never listened: its socket is still in svr_sock_, or in
  // shut_ after a shutDown(). Once listenUntilShut() has returned, both hold INVALID_SOCKET and
  // nothing is closed twice.
  ~StoppableServer() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!listened_) closeSocket(svr_sock_.exchange(INVALID_SOCKET));
    closeSocket(shut_);
  }

  /// An accept waiting on the socket returns at once, a listen not begun yet ends at its first look,
  /// and no connection reaches the port from now on.
  void shutDown() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Listening is over and the socket closed; its number may already belong to another file.
    if (listened_) return;
    // Taking the number out makes a second call find INVALID_SOCKET and return.
    const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock == INVALID_SOCKET) return;
    ::shutdown(sock, SHUT_RDWR);
    // Closed only after listening ended, so a listen that read the number never meets another file.
    shut_ = sock;
  }

  /// Listens until shutDown() (true) or a failure; either way the socket is closed when it returns.
  bool listenUntilShut() {
    // Blocks for as long as the server runs, so the mutex is taken only afterwards; holding it
    // here would keep shutDown() from ever getting in.
    const bool ok = listen_after_bind();
    std::lock_guard<std::mutex> lock(mutex_);
    listened_ = true;
    // On a failure the library closed the socket itself and left its number behind.
    svr_sock_ = INVALID_SOCKET;
    closeSocket(shut_);
    shut_ = INVALID_SOCKET;
    return ok;
  }

 private:
  static void closeSocket(socket_t sock) {
    if (sock != INVALID_SOCKET) ::close(sock);
  }

  // Guards shut_ and listened_, and orders shutDown() against the end of listening.
  std::mutex mutex_;
  // A socket already shut down but not yet closed.
  socket_t shut_ = INVALID_SOCKET;
  // True once listening has ended, not while it goes on.
  bool listened_ = false;
};

}  // namespace

// The second limiter argument is the burst, a fifth of the rate but at least 3: 12 a minute gives
// 3 (not 2.4), 600 gives 120. Run() and Stop() cast http_ to StoppableServer, so no other kind of
// server may be put there.
ScoresServer::ScoresServer(Settings settings, RunSubmissions& submissions, ScoreStore& store,
                           VerifyPool& pool, const AdminToken& admin, RequestLog& log)
    : settings_(settings),
      submissions_(submissions),
      store_(store),
      pool_(pool),
      admin_(admin),
      log_(log),
      submitLimit_(settings.submitsPerMinute, std::max(3.0, settings.submitsPerMinute / 5)),
      readLimit_(settings.readsPerMinute, std::max(3.0, settings.readsPerMinute / 5)),
      http_(std::make_unique<StoppableServer>()) {
  routes();
}

// Defined here because unique_ptr needs the whole httplib::Server type to delete it, and the
// header only declares it.
ScoresServer::~ScoresServer() = default;

int ScoresServer::Bind(const std::string& host, int port) {
  if (port == 0) return http_->bind_to_any_port(host);
  return http_->bind_to_port(host, port) ? port : -1;
}

bool ScoresServer::Run() {
  // A stop before this shut the socket: listening ends at its first look, and the connections it took
  // are answered before it returns.
  return static_cast<StoppableServer&>(*http_).listenUntilShut();
}

void ScoresServer::Stop() {
  static_cast<StoppableServer&>(*http_).shutDown();
}

void ScoresServer::routes() {
  httplib::Server& h = *http_;
  const std::size_t threads = settings_.threads;
  // The library owns the pool this returns and deletes it.
  h.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  h.set_payload_max_length(settings_.maxBodyBytes);
  // Ten seconds each way, so a stalled client gives its thread back.
  h.set_read_timeout(10, 0);
  h.set_write_timeout(10, 0);
  h.set_keep_alive_max_count(100);

  h.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    t_started = Clock::now();
    // Set before any early return, so a web page can read refusals as well.
    res.set_header("Access-Control-Allow-Origin", "*");
    // A browser's preflight is answered before the limiter and uses up none of the address's
    // allowance. DELETE is not among the methods offered, so browsers will not send it from a page
    // of another origin.
    if (req.method == "OPTIONS") {
      res.set_header("Access-Control-Allow-Methods", "GET, POST");
      res.set_header("Access-Control-Allow-Headers", "Content-Type");
      res.set_header("Access-Control-Max-Age", "86400");
      res.status = 204;
      return httplib::Server::HandlerResponse::Handled;
    }
    // Health checks are never rate limited.
    if (req.path == "/healthz") return httplib::Server::HandlerResponse::Unhandled;
    // Everything but POST, DELETE included, counts against the read limit, and so do paths that
    // match no route.
    RateLimiter& limit = req.method == "POST" ? submitLimit_ : readLimit_;
    if (!limit.Allow(req.remote_addr)) {
      res.set_header("Retry-After", std::to_string(limit.RetryAfterSeconds(req.remote_addr)));
      Send(res, Reply::Refuse(429, "too many requests from this address; wait a little"));
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  h.Post("/v1/runs", [this](const httplib::Request& req, httplib::Response& res) {
    Send(res, submissions_.Submit(req.body));
  });

  // Shared by both board routes; an empty `daily` means the all-time board. `top` is checked
  // before the store is asked.
  const auto board = [this](const std::string& daily, const httplib::Request& req, httplib::Response& res) {
    std::int64_t top = kDefaultTop;
    if (req.has_param("top")) {
      const std::string t = req.get_param_value("top");
      char* end = nullptr;
      const long long v = std::strtoll(t.c_str(), &end, 10);
      // "10x" leaves `end` on the x and is refused. A number too large for strtoll comes back as
      // the largest value and fails the upper bound.
      if (t.empty() || t.size() > 4 || *end != '\0' || v < 1 || v > kMostTop) {
        return Send(res, Reply::Refuse(400, "top must be a whole number from 1 to 100"));
      }
      top = v;
    }
    nlohmann::json body = {{"board", daily.empty() ? std::string("all") : "daily/" + daily},
                           {"entries", nlohmann::json::array()}};
    for (const BoardEntry& e : store_.Top(daily, top)) body["entries"].push_back(EntryJson(e));
    if (req.has_param("player")) {
      // The lookup uses the normalised name, not the text as it was typed.
      const PlayerName::Result name = PlayerName::Normalise(req.get_param_value("player"));
      if (!name.ok()) return Send(res, Reply::Refuse(400, "player: " + name.error));
      const auto mine = store_.Player(daily, name.name);
      // Null tells a player without a run on this board from a request that named no player, where
      // the field is absent.
      body["player"] = mine ? EntryJson(*mine) : nlohmann::json(nullptr);
    }
    Reply r;
    r.body = std::move(body);
    Send(res, r);
  };
  h.Get("/v1/boards/all",
        [board](const httplib::Request& req, httplib::Response& res) { board("", req, res); });
  h.Get(R"(/v1/boards/daily/([^/]+))", [board](const httplib::Request& req, httplib::Response& res) {
    const std::string day = req.matches[1];
    if (!UtcDate::IsDate(day)) return Send(res, Reply::Refuse(400, "the day must be a date, YYYY-MM-DD"));
    board(day, req, res);
  });

  h.Get(R"(/v1/replays/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string key = req.matches[1];
    // A malformed key, an unknown run and a replay that does not decode all end in the same 404.
    const auto replay = IsKey(key) ? store_.Replay(key) : std::nullopt;
    const auto bytes = replay ? Base64::Decode(*replay) : std::nullopt;
    if (!bytes) return Send(res, Reply::Refuse(404, "no run on the board has that replay"));
    // The key has passed IsKey, so only hex digits reach the header; its first 16 name the file.
    res.set_header("Content-Disposition", "attachment; filename=\"" + key.substr(0, 16) + ".replay\"");
    res.set_content(*bytes, "application/octet-stream");
  });

  // The token is checked before the key, so a 404 about a run goes only to a caller who holds the
  // token.
  h.Delete(R"(/v1/runs/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    if (!admin_.configured()) return Send(res, Reply::Refuse(403, "removal is switched off on this service"));
    if (!admin_.Accepts(req.get_header_value("Authorization"))) {
      return Send(res, Reply::Refuse(401, "removal needs the administrator's token"));
    }
    const std::string key = req.matches[1];
    if (!IsKey(key) || !store_.Remove(key))
      return Send(res, Reply::Refuse(404, "no run on the board has that key"));
    Reply r;
    r.body = {{"removed", key}};
    Send(res, r);
  });

  // Catches DatabaseError itself so the answer says what failed, where other routes fall through
  // to the general handler.
  h.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
    Reply r;
    try {
      store_.Ping();
      r.body = {{"status", "ok"}, {"verifying", pool_.pending()}, {"workers", pool_.workers()}};
    } catch (const DatabaseError& e) {
      r = Reply::Refuse(503, std::string("the database does not answer: ") + e.what());
    }
    Send(res, r);
  });

  h.set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown error";
    try {
      std::rethrow_exception(ep);
    } catch (const DatabaseError& e) {
      what = e.what();
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    // The player sees a plain line; the log keeps what went wrong.
    log_.Event("error", {{"what", what}});
    Send(res, Reply::Refuse(503, "the service cannot answer right now; try again later"));
  });

  h.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        // A body means the route already gave its reason, which must not be overwritten.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        Send(res, Reply::Refuse(res.status, StatusText(res.status)));
        return httplib::Server::HandlerResponse::Handled;
      }));

  h.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    std::string reason;
    if (res.status >= 400) {
      // Parsing with exceptions off: a body that is not JSON gives a value that is no object, and
      // the reason stays empty.
      const auto body = nlohmann::json::parse(res.body, nullptr, false);
      if (body.is_object() && body.contains("error") && body["error"].is_string()) reason = body["error"];
    }
    // A request that failed before pre-routing has no start time and is logged with 0 ms.
    const double ms = t_started == Clock::time_point{}
                          ? 0.0
                          : std::chrono::duration<double, std::milli>(Clock::now() - t_started).count();
    // The thread goes on to other requests; without this reset, one that never reached pre-routing
    // would be timed from an earlier start.
    t_started = Clock::time_point{};
    log_.Request(req.remote_addr, req.method, req.path, res.status, ms, reason);
  });
}

}  // namespace scores
