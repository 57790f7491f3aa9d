/*
 * Drives a scores service over HTTP and checks what it answers, stores and logs, with a fake
 * verifier judging the replays. A test starts a service on the fixture's options, submits runs as
 * small JSON replays whose fields steer the verifier (such as points, ms or bent), then reads
 * boards back. Requests need a started service, and Stop() hands back the log text, so log checks
 * come after the last request to that service. The tests are parameterised by database and run
 * once on each of the two backends named at the end.
 */
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/scores/UtcDate.h"
#include "scores/ServiceFixture.h"

namespace scores::test {
namespace {

using nlohmann::json;

TEST_P(ServiceTest, VerifiedRunsAreRankedByPointsWithTheirReplays) {
  Start();
  const Answer a = Submit("Ana", Run(50, 3));
  ASSERT_EQ(a.status, 201) << a.raw;
  EXPECT_EQ(a.body["points"], 50);
  EXPECT_EQ(a.body["screws"], 10);
  EXPECT_EQ(a.body["level"], 3);
  EXPECT_EQ(a.body["board"], "all");
  EXPECT_EQ(a.body["rank"], 1);
  // Ranks are as of the moment of the answer: Bea's 80 passes Ana's 50 and takes rank 1, which is
  // why Ana, first when she submitted, is second on the board read below.
  EXPECT_EQ(Submit("Bea", Run(80)).body["rank"], 1);
  EXPECT_EQ(Submit("Cid", Run(30)).body["rank"], 3);

  const Answer board = Get("/v1/boards/all?top=10&player=Ana");
  ASSERT_EQ(board.status, 200) << board.raw;
  ASSERT_EQ(board.body["entries"].size(), 3u);
  const std::vector<std::pair<std::string, int>> expected = {{"Bea", 80}, {"Ana", 50}, {"Cid", 30}};
  for (size_t i = 0; i < expected.size(); ++i) {
    const json& e = board.body["entries"][i];
    EXPECT_EQ(e["rank"], i + 1);
    EXPECT_EQ(e["name"], expected[i].first);
    EXPECT_EQ(e["points"], expected[i].second);
  }
  EXPECT_EQ(board.body["player"]["rank"], 2);
  EXPECT_EQ(board.body["player"]["name"], "Ana");
  EXPECT_EQ(Get("/v1/boards/all?top=1").body["entries"].size(), 1u);
  EXPECT_TRUE(Get("/v1/boards/all?player=Nadie").body["player"].is_null());

  // The replay address gives back the very file that was sent.
  const std::string address = board.body["entries"][1]["replay"];
  const auto replay = Client().Get(address);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->status, 200);
  // Run(50, 3) is built again here; nlohmann::json keeps object keys sorted, so equal content
  // dumps to equal text and the comparison is byte for byte.
  EXPECT_EQ(replay->body, Run(50, 3).dump());
}

// Ana sends 50, 70 and 10, Bea sends 70. The board keeps Ana's 70 and Bea's 70, so it has two
// entries and both carry rank 1.
TEST_P(ServiceTest, APlayerIsListedOnceWithTheBestRunAndTiesShareARank) {
  Start();
  ASSERT_EQ(Submit("Ana", Run(50)).status, 201);
  ASSERT_EQ(Submit("Ana", Run(70)).status, 201);
  // The tag "b" keeps this replay different from Ana's run of 70; the same replay under another
  // name would be answered 409.
  ASSERT_EQ(Submit("Bea", Run(70, 2, "b")).status, 201);
  // A run below the player's best is still accepted with 201, but the rank in the answer comes
  // from the 70 and not from this 10.
  const Answer worse = Submit("Ana", Run(10));
  ASSERT_EQ(worse.status, 201);
  EXPECT_EQ(worse.body["rank"], 1) << "the rank is the player's place, from their best run";
  const Answer board = Get("/v1/boards/all");
  ASSERT_EQ(board.body["entries"].size(), 2u) << board.raw;
  EXPECT_EQ(board.body["entries"][0]["name"], "Ana") << "of equal points, the earlier run first";
  EXPECT_EQ(board.body["entries"][0]["points"], 70);
  EXPECT_EQ(board.body["entries"][0]["rank"], 1);
  EXPECT_EQ(board.body["entries"][1]["rank"], 1);
}

TEST_P(ServiceTest, RunsThatDoNotVerifyAreRefusedWithTheirReason) {
  Start();
  const struct {
    std::string replay;
    std::string reason;
  } cases[] = {
      {json{{"points", 50}, {"bent", true}}.dump(), "does not reproduce"},
      {json{{"points", 50}, {"version", "0.0.1"}}.dump(), "from version 0.0.1"},
      {"\x01\x02 not a replay", "not a replay"},
  };
  for (const auto& c : cases) {
    // The body is well formed and the replay properly encoded, so the refusal is about the replay
    // itself: 422, where a malformed body gets 400.
    const Answer a = PostBody(json{{"name", "Ana"}, {"replay", Base64::Encode(c.replay)}}.dump());
    EXPECT_EQ(a.status, 422) << c.replay;
    EXPECT_NE(a.body.value("error", "").find(c.reason), std::string::npos) << a.raw;
  }
  EXPECT_TRUE(Get("/v1/boards/all").body["entries"].empty());
  EXPECT_NE(Stop().find("does not reproduce"), std::string::npos) << "a refusal's reason is in the log";
}

TEST_P(ServiceTest, ReplaysOverTheTimeLimitAreRefused) {
  ScoresOptions o = Options();
  // The replay below asks for 3000 ms of play against this limit of 200 ms.
  o.timeLimitSeconds = 0.2;
  Start(o);
  json slow = Run(50);
  slow["ms"] = 3000;
  const Answer a = Submit("Ana", slow);
  EXPECT_EQ(a.status, 422);
  EXPECT_NE(a.body.value("error", "").find("too long"), std::string::npos) << a.raw;
}

TEST_P(ServiceTest, MalformedBodiesBadNamesAndOversizedReplaysAreRefused) {
  ScoresOptions o = Options();
  // The two limits are set apart so that both can be hit alone. A replay of 1001 bytes becomes 334
  // groups of 4, or 1336 base64 characters, which fits the 4096-byte body and breaks only the
  // replay limit; 5000 characters break the body limit itself.
  o.maxReplayBytes = 1000;
  o.maxBodyBytes = 4096;
  Start(o);
  const std::string replay = Base64::Encode(Run(50).dump());
  const struct {
    std::string body;
    int status;
    std::string reason;
  } cases[] = {
      {"not json", 400, "not JSON"},
      {"[1, 2]", 400, "JSON object"},
      {R"({"replay": ")" + replay + "\"}", 400, "name is missing"},
      {R"({"name": "Ana"})", 400, "replay is missing"},
      {R"({"name": 5, "replay": ")" + replay + "\"}", 400, "name must be a string"},
      {R"({"name": "   ", "replay": ")" + replay + "\"}", 400, "name is empty"},
      {R"({"name": "A\u0007na", "replay": ")" + replay + "\"}", 400, "control"},
      {R"({"name": "Ana\u202e", "replay": ")" + replay + "\"}", 400, "control"},
      {R"({"name": "123456789012345678901", "replay": ")" + replay + "\"}", 400, "longer than 20"},
      {R"({"name": "Ana", "replay": "not base64!"})", 400, "not base64"},
      {R"({"name": "Ana", "replay": ")" + Base64::Encode(std::string(1001, 'x')) + "\"}", 413,
       "larger than 1000"},
      {R"({"name": "Ana", "replay": ")" + std::string(5000, 'A') + "\"}", 413, ""},
  };
  for (const auto& c : cases) {
    const Answer a = PostBody(c.body);
    EXPECT_EQ(a.status, c.status) << c.body.substr(0, 80);
    // value() throws on JSON that is not an object, so this has to be asserted before the reason
    // is read.
    ASSERT_TRUE(a.body.is_object()) << a.raw;
    EXPECT_NE(a.body.value("error", "").find(c.reason), std::string::npos) << a.raw;
  }
  // Played() is compared with absolute counts here and in other tests, so it has to start from
  // zero in each of them.
  EXPECT_EQ(FakeVerifier::Played(), 0) << "nothing malformed reaches a verifier";
  EXPECT_TRUE(Get("/v1/boards/all").body["entries"].empty());
}

TEST_P(ServiceTest, NamesAreStoredInNfcSoBothSpellingsFindThePlayer) {
  Start();
  ASSERT_EQ(Submit("  Jose\xcc\x81  ", Run(40)).status, 201);   // e + combining acute, padded
  const Answer board = Get("/v1/boards/all?player=Jos%C3%A9");  // precomposed é
  ASSERT_EQ(board.body["entries"].size(), 1u);
  EXPECT_EQ(board.body["entries"][0]["name"], "Jos\xc3\xa9");
  EXPECT_EQ(board.body["player"]["rank"], 1);
  // The name in a query is normalised like a submitted one, so the decomposed spelling also finds
  // the stored name.
  EXPECT_EQ(Get("/v1/boards/all?player=Jose%CC%81").body["player"]["rank"], 1);
  // A control character is refused in a query too, where a merely unknown name gives a null
  // player.
  EXPECT_EQ(Get("/v1/boards/all?player=%07").status, 400);
}

TEST_P(ServiceTest, SubmissionsFromOneAddressAreRateLimited) {
  ScoresOptions o = Options();
  o.submitsPerMinute = 3;
  Start(o);
  // The points differ (10, 11, 12) so that these are three separate runs and none is answered 409
  // as a duplicate.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Submit("Ana", Run(10 + i)).status, 201);
  // Posted directly because the Retry-After header is read from the raw response. "AAAA" is valid
  // base64 but no replay, so getting 429 and not 422 shows that the limit applies before the
  // replay is judged.
  const auto r =
      Client().Post("/v1/runs", json{{"name", "Ana"}, {"replay", "AAAA"}}.dump(), "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 429);
  EXPECT_FALSE(r->get_header_value("Retry-After").empty());
  EXPECT_EQ(Get("/v1/boards/all").status, 200) << "reading has a budget of its own";
}

TEST_P(ServiceTest, TheSameReplaySentAtOnceIsPlayedAndCountedOnce) {
  Start();
  json run = Run(60);
  // A play of 300 ms leaves time for the other clients to arrive while the first replay is still
  // being verified.
  run["ms"] = 300;
  std::atomic<int> created{0};
  std::atomic<int> duplicates{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 8; ++i) {
    // The index is captured by value because it changes while the threads run; the counters are
    // shared by reference and read after the joins.
    clients.emplace_back([&, i] {
      // Odd clients send as Ana and even ones as Bea, so a duplicate has to be recognised by its
      // replay and not by the player's name.
      const Answer a = Submit(i % 2 ? "Ana" : "Bea", run);
      if (a.status == 201) ++created;
      if (a.status == 409) ++duplicates;
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(created, 1);
  EXPECT_EQ(duplicates, 7);
  EXPECT_EQ(FakeVerifier::Played(), 1);
  EXPECT_EQ(Get("/v1/boards/all").body["entries"].size(), 1u);
  // Sent again later (a client that never got its answer), it is known without being played again.
  const Answer again = Submit("Cid", run);
  EXPECT_EQ(again.status, 409);
  EXPECT_NE(again.body.value("error", "").find("already on the board"), std::string::npos);
  EXPECT_EQ(FakeVerifier::Played(), 1);
}

TEST_P(ServiceTest, TwoServicesOnOneDatabaseCountARunOnce) {
  Start();
  // Built on the same options and therefore the same database. The two services share no duplicate
  // check in memory that this test relies on: the single count has to hold across both.
  ScoresService second(
      Options(), [] { return std::make_unique<FakeVerifier>(); }, *log_);
  const int port2 = second.Bind();
  second.Start();
  httplib::Client other("127.0.0.1", port2);
  other.set_read_timeout(30, 0);
  json run = Run(77);
  run["ms"] = 200;
  const std::string body = json{{"name", "Ana"}, {"replay", Base64::Encode(run.dump())}}.dump();
  // Waits until the second service answers, in up to 100 tries with 10 ms between them, so that
  // its start-up does not decide the race.
  for (int i = 0; i < 100 && !other.Get("/healthz"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  int statusOther = 0;
  std::thread t([&] {
    const auto r = other.Post("/v1/runs", body, "application/json");
    statusOther = r ? r->status : 0;
  });
  const int statusHere = PostBody(body).status;
  t.join();
  // Either service may win, so the outcomes are summed: exactly one 201 here and exactly one 409
  // below. A request without a response counts as 0 and fails both sums.
  EXPECT_EQ((statusHere == 201) + (statusOther == 201), 1) << statusHere << " " << statusOther;
  EXPECT_EQ((statusHere == 409) + (statusOther == 409), 1) << statusHere << " " << statusOther;
  second.Stop();
  second.Join();
}

// Four services are constructed at once on one database. None is bound or started, so the
// migration has to happen in the constructor.
TEST_P(ServiceTest, ServicesStartingTogetherMigrateTheSchemaOnce) {
  std::vector<std::thread> starts;
  std::atomic<int> failed{0};
  // One stream per service, since threads may not write to the same ostringstream without a lock,
  // and since the count below is per service.
  std::ostringstream logs[4];
  for (auto& log : logs) {
    starts.emplace_back([&] {
      // An exception that left the thread's function would end the whole test program through
      // std::terminate, so it is turned into a test failure here.
      try {
        ScoresService s(
            Options(), [] { return std::make_unique<FakeVerifier>(); }, log);
      } catch (const std::exception& e) {
        ++failed;
        ADD_FAILURE() << e.what();
      }
    });
  }
  for (auto& t : starts) t.join();
  EXPECT_EQ(failed, 0);
  int migrated = 0;
  // Adds one for a log that mentions a migration, so the sum is the number of services that
  // migrated.
  for (auto& log : logs) migrated += log.str().find("\"event\":\"migrate\"") != std::string::npos;
  EXPECT_EQ(migrated, 1);
  Start();
  EXPECT_EQ(Submit("Ana", Run(5)).status, 201);
}

TEST_P(ServiceTest, ARestartKeepsTheBoard) {
  Start();
  ASSERT_EQ(Submit("Ana", Run(50)).status, 201);
  ASSERT_EQ(Submit("Bea", Run(20)).status, 201);
  Stop();
  Start();
  const Answer board = Get("/v1/boards/all");
  ASSERT_EQ(board.body["entries"].size(), 2u) << board.raw;
  EXPECT_EQ(board.body["entries"][0]["name"], "Ana");
  EXPECT_EQ(Submit("Ana", Run(50)).status, 409) << "a run from before the restart is still known";
}

TEST_P(ServiceTest, DailyRunsHaveABoardOfTheirDay) {
  Start();
  json daily = Run(90);
  daily["daily"] = "2027-01-01";
  const Answer a = Submit("Ana", daily);
  ASSERT_EQ(a.status, 201) << a.raw;
  EXPECT_EQ(a.body["board"], "daily/2027-01-01");
  ASSERT_EQ(Submit("Bea", Run(10)).status, 201);
  const Answer day = Get("/v1/boards/daily/2027-01-01?player=Ana");
  ASSERT_EQ(day.body["entries"].size(), 1u) << day.raw;
  EXPECT_EQ(day.body["entries"][0]["name"], "Ana");
  EXPECT_EQ(day.body["player"]["rank"], 1);
  EXPECT_TRUE(Get("/v1/boards/daily/2026-12-31").body["entries"].empty());
  EXPECT_EQ(Get("/v1/boards/all").body["entries"].size(), 2u) << "a daily run is a run like any other";
  // A day that is not in the calendar, a month without its leading zero, a word, and a valid day
  // with a character after it: the whole text has to be a real date.
  for (const std::string bad : {"2027-02-30", "2027-1-01", "today", "2027-01-01x"}) {
    EXPECT_EQ(Get("/v1/boards/daily/" + bad).status, 400) << bad;
  }
  // Both values lie outside the accepted range; 1 and 10 are accepted in the first test.
  EXPECT_EQ(Get("/v1/boards/all?top=0").status, 400);
  EXPECT_EQ(Get("/v1/boards/all?top=101").status, 400);
  json future = Run(90, 2, "f");
  future["daily"] = "2999-01-01";
  EXPECT_EQ(Submit("Ana", future).status, 422);
}

TEST_P(ServiceTest, RemovalNeedsTheAdministratorsToken) {
  const std::string token = "a-long-enough-secret-for-tests";
  {
    Start();
    const Answer a = Submit("Ana", Run(50));
    // The key of a run is what follows the prefix in its replay address.
    const std::string key = a.body["replay"].get<std::string>().substr(std::string("/v1/replays/").size());
    EXPECT_EQ(From(Client().Delete("/v1/runs/" + key)).status, 403) << "no token set: removal is off";
    Stop();
  }
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the service reads it. The token matches below without the newline, which therefore does not
  // count as part of it.
  std::ofstream(folder_ / "token") << token << "\n";
  ScoresOptions o = Options();
  o.adminTokenFile = (folder_ / "token").string();
  Start(o);
  // 12 is the length of "/v1/replays/", the prefix measured in full above.
  const std::string key = Get("/v1/boards/all").body["entries"][0]["replay"].get<std::string>().substr(12);
  // The right token with one character more, so a comparison of the beginning alone would not be
  // enough to refuse it.
  httplib::Headers wrong = {{"Authorization", "Bearer " + token + "x"}};
  EXPECT_EQ(From(Client().Delete("/v1/runs/" + key, wrong)).status, 401);
  EXPECT_EQ(From(Client().Delete("/v1/runs/" + key)).status, 401);
  httplib::Headers right = {{"Authorization", "Bearer " + token}};
  EXPECT_EQ(From(Client().Delete("/v1/runs/" + key, right)).status, 200);
  EXPECT_EQ(From(Client().Delete("/v1/runs/" + key, right)).status, 404);
  EXPECT_TRUE(Get("/v1/boards/all").body["entries"].empty());
  EXPECT_EQ(Get("/v1/replays/" + key).status, 404);
  // Removal takes the run off the board but keeps it known, so sending the same replay again does
  // not bring it back.
  const Answer again = Submit("Ana", Run(50));
  EXPECT_EQ(again.status, 409);
  EXPECT_NE(again.body.value("error", "").find("taken off"), std::string::npos);
  EXPECT_EQ(Stop().find(token), std::string::npos) << "the token never reaches the log";
}

TEST_P(ServiceTest, AStopFinishesTheReplaysInFlight) {
  Start();
  json slow = Run(65);
  slow["ms"] = 600;
  Answer answer;
  std::thread client([&] { answer = Submit("Ana", slow); });
  while (FakeVerifier::Played() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The replay takes 600 ms and has begun by now, so the stop has to wait for it and let its
  // answer out.
  const std::string log = Stop();
  // The client thread writes the answer, so it is joined before the answer is read.
  client.join();
  EXPECT_EQ(answer.status, 201) << answer.raw;
  EXPECT_NE(log.find("\"event\":\"stop\""), std::string::npos);
  // A new start shows that the run was stored as well as answered.
  Start();
  EXPECT_EQ(Get("/v1/boards/all").body["entries"].size(), 1u);
}

TEST_P(ServiceTest, AStopAtAnyMomentOfStartingClosesThePortAndServeReturns) {
  // These services are built by hand and not through Start(), so the log they write to is made
  // here first.
  log_ = std::make_unique<std::ostringstream>();
  const auto make = [&] {
    return std::make_unique<ScoresService>(
        Options(), [] { return std::make_unique<FakeVerifier>(); }, *log_);
  };
  {
    // Stopped once bound, before it serves: the port closes at once and Serve() has nothing to do.
    auto service = make();
    const int port = service->Bind();
    ASSERT_TRUE(Listening(port));
    service->Stop();
    EXPECT_FALSE(Listening(port)) << "the bound port still takes connections";
    EXPECT_TRUE(service->Serve());
    EXPECT_FALSE(Listening(port));
  }
  // Stopped while Serve() is starting, at a range of moments.
  for (int i = 0; i < 20; ++i) {
    auto service = make();
    const int port = service->Bind();
    service->Start();
    // From 0 to 950 microseconds in steps of 50, to catch the start at different points.
    std::this_thread::sleep_for(std::chrono::microseconds(50 * i));
    service->Stop();
    service->Join();
    EXPECT_FALSE(Listening(port)) << "stopped after " << 50 * i << " us";
  }
}

TEST_P(ServiceTest, AFullQueueTurnsSubmissionsAway) {
  ScoresOptions o = Options();
  o.workers = 1;
  // One replay plays and one waits, so with five clients arriving within the 300 ms of a play,
  // some find no place and get 503.
  o.queue = 1;
  Start(o);
  std::atomic<int> busy{0};
  std::atomic<int> created{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 5; ++i) {
    clients.emplace_back([&, i] {
      // Points and tag differ per client, so none is a duplicate; a 409 would break the sum of
      // five below.
      json run = Run(10 + i, 2, std::to_string(i));
      run["ms"] = 300;
      const int status = Submit("Ana", run).status;
      busy += status == 503;
      created += status == 201;
    });
  }
  for (auto& t : clients) t.join();
  // How many get in depends on timing, so only the least of each kind is fixed, along with the
  // total.
  EXPECT_GE(busy, 1);
  EXPECT_GE(created, 1);
  EXPECT_EQ(busy + created, 5);
}

TEST_P(ServiceTest, EveryRequestIsOneLogLine) {
  Start();
  ASSERT_EQ(Submit("Ana", Run(50)).status, 201);
  ASSERT_EQ(Get("/v1/boards/all").status, 200);
  ASSERT_EQ(Get("/nowhere").status, 404);
  ASSERT_EQ(Get("/healthz").body["status"], "ok");
  std::istringstream lines(Stop());
  std::vector<json> requests;
  for (std::string line; std::getline(lines, line);) {
    // With exceptions turned off, a line that is not JSON gives a discarded value, which is not an
    // object and fails the next assertion.
    const json j = json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    if (j.contains("status")) requests.push_back(j);
  }
  // The start-up's health checks are requests too. A line is written as its answer goes, so lines of
  // requests on different connections may come in either order.
  ASSERT_GE(requests.size(), 4u);
  const auto missing =
      std::find_if(requests.begin(), requests.end(), [](const json& r) { return r["path"] == "/nowhere"; });
  ASSERT_NE(missing, requests.end());
  EXPECT_EQ((*missing)["status"], 404);
  EXPECT_EQ((*missing)["reason"], "no such address");
  for (const json& r : requests) {
    EXPECT_TRUE(r.contains("time") && r.contains("addr") && r.contains("ms") && r.contains("method"))
        << r.dump();
  }
}

// GoogleTest allows only letters, digits and underscores in these suffixes, so a backend name
// passed through here has to keep to them.
std::string BackendName(const ::testing::TestParamInfo<std::string>& info) {
  return info.param;
}

INSTANTIATE_TEST_SUITE_P(Databases, ServiceTest, ::testing::Values("sqlite", "postgresql"), BackendName);

}  // namespace
}  // namespace scores::test
