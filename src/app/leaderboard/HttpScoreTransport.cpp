/*
 * Performs HTTP requests on one background thread and delivers the answers on the thread that
 * polls. send queues a job; the worker takes the oldest, runs it with the lock released and queues
 * the answer beside its callback, which waits there until poll calls it. The queues, stop flag and
 * time limits live in a block owned jointly by the object and the worker, so it lasts until both
 * have let go.
 */
#include "app/leaderboard/HttpScoreTransport.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

// The mutex guards both queues and stop. The time limits are set before the thread starts and only
// read afterwards, so they need no lock.
struct HttpScoreTransport::Shared {
  struct Job {
    std::string method;
    std::string url;
    std::string body;
    Done done;
  };
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  std::vector<std::pair<Done, Answer>> answers;
  bool stop = false;
  int connectSeconds = 5;
  int answerSeconds = 20;
};

namespace {

// Blocks until the exchange ends. A failure to get an answer is described in error; an HTTP status
// such as 404 is an answer like others and comes back with its body.
ScoreTransport::Answer Fetch(const std::string& method, const std::string& url, const std::string& body,
                             int connectSeconds, int answerSeconds) {
  ScoreTransport::Answer a;
  // The address was checked when it was configured: scheme://authority/path.
  const std::size_t scheme = url.find("://");
  const std::size_t slash = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
  if (slash == std::string::npos) {
    a.error = "not a service address: " + url;
    return a;
  }
  httplib::Client client(url.substr(0, slash));
  client.set_connection_timeout(connectSeconds, 0);
  client.set_read_timeout(answerSeconds, 0);
  client.set_write_timeout(answerSeconds, 0);
  client.set_keep_alive(false);
  httplib::Request req;
  req.method = method;
  req.path = url.substr(slash);
  req.set_header("Accept", "application/json");
  if (method == "POST") {
    req.body = body;
    req.set_header("Content-Type", "application/json");
  }
  std::string received;
  bool tooLarge = false;
  req.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
    // Tested before appending, so received never exceeds the limit. Returning false cancels the
    // transfer, which also makes the result an error; that is why tooLarge is looked at first.
    if (received.size() + size > HttpScoreTransport::kMostAnswerBytes) {
      tooLarge = true;
      return false;
    }
    received.append(data, size);
    return true;
  };
  const httplib::Result res = client.send(req);
  if (tooLarge) {
    a.error = "the answer is larger than " + std::to_string(HttpScoreTransport::kMostAnswerBytes) + " bytes";
    return a;
  }
  if (!res) {
    a.error = httplib::to_string(res.error());
    return a;
  }
  a.status = res->status;
  a.body = std::move(received);
  return a;
}

}  // namespace

HttpScoreTransport::HttpScoreTransport(int connectSeconds, int answerSeconds)
    : shared_(std::make_shared<Shared>()) {
  shared_->connectSeconds = connectSeconds;
  shared_->answerSeconds = answerSeconds;
  // The lambda holds its own shared_ptr and not `this`, because the thread may outlive the object.
  thread_ = std::thread([s = shared_] {
    std::unique_lock lock(s->mutex);
    for (;;) {
      s->wake.wait(lock, [&] { return s->stop || !s->jobs.empty(); });
      if (s->stop) return;
      Shared::Job job = std::move(s->jobs.front());
      s->jobs.pop_front();
      // Released during the request, so send and poll need not wait for the network.
      lock.unlock();
      Answer a = Fetch(job.method, job.url, job.body, s->connectSeconds, s->answerSeconds);
      lock.lock();
      s->answers.emplace_back(std::move(job.done), std::move(a));
    }
  });
}

HttpScoreTransport::~HttpScoreTransport() {
  {
    std::lock_guard lock(shared_->mutex);
    // Jobs not yet started are dropped. The worker sees stop once its current request ends, and
    // that answer's callback is never called.
    shared_->stop = true;
    shared_->jobs.clear();
  }
  shared_->wake.notify_all();
  // A request in flight ends by its own time limits; the game does not wait for it.
  thread_.detach();
}

void HttpScoreTransport::send(const std::string& method, const std::string& url, std::string body,
                              Done done) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->jobs.push_back({method, url, std::move(body), std::move(done)});
  }
  shared_->wake.notify_one();
}

void HttpScoreTransport::poll() {
  std::vector<std::pair<Done, Answer>> ready;
  {
    std::lock_guard lock(shared_->mutex);
    // Taking the whole list lets callbacks run without the lock, so one may call send without
    // deadlock. Answers arriving meanwhile wait for the next poll.
    ready.swap(shared_->answers);
  }
  for (auto& [done, answer] : ready) {
    if (done) done(std::move(answer));
  }
}
