// The game's side of the score service on a transport that answers as the test says.
#include <gtest/gtest.h>

#include "app/leaderboard/ScoreClient.h"
#include "app/leaderboard/ServiceAddress.h"
#include "app/leaderboard/ServiceAnswers.h"
#include "app/leaderboard/SubmitOutbox.h"
#include "leaderboard/LeaderboardFakes.h"
#include "texts/Texts.h"

namespace {

using leaderboard_test::HeldTransport;
using leaderboard_test::MemoryStore;

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

TEST(ServiceAddressTest, TakesOnlyPlainHttpAddresses) {
  const struct {
    const char* text;
    const char* origin;  // nullptr: refused
    const char* base;
  } cases[] = {
      {"http://127.0.0.1:8090", "http://127.0.0.1:8090", ""},
      {"HTTP://Scores.Example.org/", "http://scores.example.org", ""},
      {"https://scores.example.org:443/cannon/", "https://scores.example.org", "/cannon"},
      {"http://[::1]:9000", "http://[::1]:9000", ""},
      {"https://scores.example.org/a/b", "https://scores.example.org", "/a/b"},
      {"ftp://scores.example.org", nullptr, ""},
      {"scores.example.org:8090", nullptr, ""},
      {"javascript:alert(1)", nullptr, ""},
      {"http://user:secret@scores.example.org", nullptr, ""},
      {"http://scores.example.org:0", nullptr, ""},
      {"http://scores.example.org:65536", nullptr, ""},
      {"http://scores.example.org:80a", nullptr, ""},
      {"http://", nullptr, ""},
      {"http://-bad.org", nullptr, ""},
      {"http://scores example.org", nullptr, ""},
      {"http://scores.example.org/?x=1", nullptr, ""},
      {"http://scores.example.org/%2e%2e", nullptr, ""},
      {"http://[::1", nullptr, ""},
      {"", nullptr, ""},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto a = ServiceAddress::Parse(c.text, why);
    if (!c.origin) {
      EXPECT_FALSE(a) << c.text;
      EXPECT_FALSE(why.empty()) << c.text;
      EXPECT_EQ(why.find('\n'), std::string::npos);
      continue;
    }
    ASSERT_TRUE(a) << c.text << ": " << why;
    EXPECT_EQ(a->origin(), c.origin) << c.text;
    EXPECT_EQ(a->base, c.base) << c.text;
  }
  std::string why;
  EXPECT_FALSE(ServiceAddress::Parse("http://a.org/" + std::string(300, 'x'), why));
  EXPECT_EQ(ServiceAddress::Parse("http://a.org:8/s/", why)->url("/v1/runs"), "http://a.org:8/s/v1/runs");
}

TEST(ServiceAnswersTest, ReadsBoardsAndTurnsHostileOnesAway) {
  const std::string key(64, 'a');
  std::string why;
  const auto board = ServiceAnswers::ReadBoard(
      R"({"entries": [{"rank": 1, "name": "Ana\u0007\nB", "points": 40, "level": 2, "replay": "/v1/replays/)" +
          key + R"("},
                      {"rank": 2, "name": "Bea", "points": 30, "level": 1, "replay": "http://evil.example/x"},
                      {"rank": "3", "name": "Cid", "points": 1, "level": 1},
                      {"rank": 4, "name": "Dan", "points": -5, "level": 1}],
          "player": {"rank": 2, "name": "Bea", "points": 30, "level": 1}})",
      why);
  ASSERT_TRUE(board) << why;
  ASSERT_EQ(board->entries.size(), 2u);
  EXPECT_EQ(board->entries[0].name, "Ana  B");
  EXPECT_EQ(board->entries[0].replay, "/v1/replays/" + key);
  // A replay anywhere but on the service itself is not offered to watch.
  EXPECT_EQ(board->entries[1].replay, "");
  ASSERT_TRUE(board->player);
  EXPECT_EQ(board->player->rank, 2);

  std::string deep = R"({"entries": )" + std::string(50, '[') + std::string(50, ']') + "}";
  for (const std::string& bad : {std::string("not json"), std::string("[]"), std::string(R"({"entries": 3})"),
                                 deep, std::string(300 * 1024, ' ') + "{}"}) {
    EXPECT_FALSE(ServiceAnswers::ReadBoard(bad, why)) << bad.substr(0, 40);
  }
  EXPECT_EQ(ServiceAnswers::Reason(422, R"({"error": "the points differ\nfrom the replay"})"),
            "the points differ from the replay");
  EXPECT_EQ(ServiceAnswers::Reason(400, "<html>"), "the score service answered 400");
  EXPECT_EQ(ServiceAnswers::OneLine("a\xff"
                                    "b\xc3\xa9"
                                    "\xc3",
                                    10),
            "ab\xc3\xa9");
}

TEST(SubmitOutboxTest, KeepsRunsAcrossStartsAndTheNewestWhenFull) {
  MemoryStore memory;
  {
    SubmitOutbox box(memory.store());
    for (std::size_t i = 0; i < SubmitOutbox::kSlots + 2; ++i) {
      ASSERT_TRUE(box.add("Ana", Bytes("run" + std::to_string(i))));
    }
    EXPECT_EQ(box.size(), SubmitOutbox::kSlots);
    // The two oldest gave way.
    EXPECT_EQ(box.front()->replay, Bytes("run2"));
    box.dropFront();
  }
  memory.items[SubmitOutbox::SlotName(0)] = Bytes("CRSO1 x\nAna\nrun");
  SubmitOutbox again(memory.store());
  EXPECT_EQ(memory.damaged, std::vector<std::string>{SubmitOutbox::SlotName(0)});
  EXPECT_EQ(again.size(), SubmitOutbox::kSlots - 2);
  ASSERT_TRUE(again.front());
  EXPECT_EQ(again.front()->replay, Bytes("run3"));
  EXPECT_EQ(again.front()->name, "Ana");
  // A run added now goes behind those that waited.
  again.add("Bea", Bytes("late"));
  for (std::size_t i = 0; i < SubmitOutbox::kSlots - 2; ++i) again.dropFront();
  EXPECT_EQ(again.front()->replay, Bytes("late"));
  EXPECT_FALSE(again.add("", Bytes("x")));
  EXPECT_FALSE(again.add("Ana", {}));
}

TEST(SubmitOutboxTest, ReadsOnlyWhatItWritesAndSaysWhyNot) {
  SubmitOutbox::Entry entry;
  entry.order = 30;
  entry.name = "Ana";
  entry.replay = Bytes("run");
  std::string why;
  const auto back = SubmitOutbox::Decode(SubmitOutbox::Encode(entry), why);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->order, 30U);
  EXPECT_EQ(back->name, "Ana");
  EXPECT_EQ(back->replay, Bytes("run"));
  for (const char* bad : {"", "CRSO1 ", "CRSO2 3\nAna\nrun", "CRSO1 3\nAna", "CRSO1 \nAna\nrun",
                          "CRSO1 03\nAna\nrun", "CRSO1 00\nAna\nrun", "CRSO1 3a\nAna\nrun",
                          "CRSO1 99999999999999999999\nAna\nrun", "CRSO1 3\n\nrun", "CRSO1 3\nAna\n"}) {
    why.clear();
    EXPECT_FALSE(SubmitOutbox::Decode(Bytes(bad), why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

class ScoreClientTest : public ::testing::Test {
 protected:
  void SetUp() override { Texts::SetCurrent(Language::English); }
  std::unique_ptr<ScoreClient> Make() {
    std::string why;
    return std::make_unique<ScoreClient>(*ServiceAddress::Parse("http://127.0.0.1:1", why),
                                         std::make_unique<HeldTransport>(requests), memory.store(),
                                         [this] { return now; });
  }
  void Answer(int status, const std::string& body) {
    ASSERT_FALSE(requests.empty());
    HeldTransport::Answer(requests, status, body);
  }
  std::deque<HeldTransport::Request> requests;
  MemoryStore memory;
  double now = 100.0;
};

TEST_F(ScoreClientTest, EachAnswerDecidesWhetherTheRunStaysAndWhatIsToldOnce) {
  const struct {
    int status;
    const char* body;
    bool stays;
    const char* told;  // nullptr: nothing
  } cases[] = {
      {201, R"({"points": 40, "screws": 2, "level": 1, "board": "all", "rank": 3})", false, "rank 3"},
      {201, R"({"points": 40, "screws": 2, "level": 1, "board": "daily/2027-01-02", "rank": 1})", false,
       "Daily run on the board: rank 1"},
      {409, R"({"error": "that run is already on the board"})", false, nullptr},
      {422, R"({"error": "the replay's points differ"})", false,
       "refused your run: the replay's points differ"},
      {400, R"({"error": "name: not a name"})", false, "name: not a name"},
      {0, "", true, nullptr},
      {503, R"({"error": "busy"})", true, nullptr},
      {429, R"({"error": "too many"})", true, nullptr},
      {408, "", true, nullptr},
  };
  for (const auto& c : cases) {
    requests.clear();
    memory.items.clear();
    auto client = Make();
    ASSERT_TRUE(client->submit("Ana", Bytes("replay")));
    client->update();
    ASSERT_EQ(requests.size(), 1u) << c.status;
    EXPECT_EQ(requests.front().method, "POST");
    EXPECT_EQ(requests.front().url, "http://127.0.0.1:1/v1/runs");
    EXPECT_NE(requests.front().body.find(R"("replay":"cmVwbGF5")"), std::string::npos);
    Answer(c.status, c.body);
    EXPECT_EQ(client->waiting(), c.stays ? 1u : 0u) << c.status;
    EXPECT_EQ(memory.items.size(), c.stays ? 1u : 0u) << c.status;
    const auto told = client->takeNotices();
    if (c.told) {
      ASSERT_EQ(told.size(), 1u) << c.status;
      EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
    } else {
      EXPECT_TRUE(told.empty()) << c.status << ": " << told[0];
    }
    client->update();
    EXPECT_TRUE(client->takeNotices().empty()) << "told twice: " << c.status;
  }
}

TEST_F(ScoreClientTest, ARunWithoutAnswerIsTriedAgainLaterEachTimeLaterStill) {
  auto client = Make();
  client->submit("Ana", Bytes("one"));
  client->submit("Ana", Bytes("two"));
  client->update();
  ASSERT_EQ(requests.size(), 1u);
  // One at a time: nothing more goes while the first is out.
  client->update();
  EXPECT_EQ(requests.size(), 1u);
  Answer(0, "");
  double wait = ScoreClient::kFirstRetrySeconds;
  for (int attempt = 0; attempt < 3; ++attempt) {
    now += wait - 1.0;
    client->update();
    EXPECT_TRUE(requests.empty()) << "tried again too soon, attempt " << attempt;
    now += 1.0;
    client->update();
    ASSERT_EQ(requests.size(), 1u) << attempt;
    EXPECT_NE(requests.front().body.find("b25l"), std::string::npos) << "the oldest run goes first";
    Answer(503, "");
    wait *= 2.0;
  }
  now += wait;
  client->update();
  Answer(201, R"({"points": 1, "rank": 1, "board": "all"})");
  // Once the service answers, the next run goes at once.
  client->update();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests.front().body.find("dHdv"), std::string::npos);

  // A client started later finds what had not gone yet.
  client.reset();
  requests.clear();
  auto later = Make();
  EXPECT_EQ(later->waiting(), 1u);
  later->update();
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(ScoreClientTest, BoardsAndReplaysAreAskedForWithTheNameEscaped) {
  auto client = Make();
  std::optional<ServiceAnswers::Board> got;
  std::string why = "unset";
  client->fetchBoard("2027-01-02", "Ana María&x", [&](auto board, const std::string& w) {
    got = std::move(board);
    why = w;
  });
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().url,
            "http://127.0.0.1:1/v1/boards/daily/2027-01-02?top=10&player=Ana%20Mar%C3%ADa%26x");
  Answer(200, R"({"entries": [{"rank": 1, "name": "Ana", "points": 5, "level": 1}]})");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->entries.size(), 1u);
  client->fetchBoard("", "", [&](auto board, const std::string& w) {
    got = std::move(board);
    why = w;
  });
  EXPECT_EQ(requests.front().url, "http://127.0.0.1:1/v1/boards/all?top=10");
  Answer(0, "");
  EXPECT_FALSE(got);
  EXPECT_EQ(why, Texts::Get("scores.offline"));
}

}  // namespace
