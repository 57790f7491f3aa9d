/*
 * Checks the code that filters what reaches the score service: Base64, player names, request
 * bodies, request rates, the admin token and dates. Each piece is called directly, with no server
 * or database. Refusals that carry a message are checked by a part of it. The rate limiter is
 * handed its time points, so no test has to sleep. The token is read from the process's
 * environment, which its test sets and clears as it goes.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/encoding/Base64.h"
#include "app/scores/AdminToken.h"
#include "app/scores/PlayerName.h"
#include "app/scores/RateLimiter.h"
#include "app/scores/SubmitRequest.h"
#include "app/scores/UtcDate.h"

namespace scores {
namespace {

TEST(Base64Test, RoundTripsEveryLengthAndRefusesAnythingNotStrict) {
  std::string bytes;
  // Lengths 0 to 69 go through each kind of padding many times. From n = 4 the added byte is above
  // 127 (4 * 37 + 11 = 159), so bytes that are negative in a signed char are covered too.
  for (int n = 0; n < 70; ++n) {
    const auto back = Base64::Decode(Base64::Encode(bytes));
    ASSERT_TRUE(back) << n;
    EXPECT_EQ(*back, bytes);
    bytes += static_cast<char>(n * 37 + 11);
  }
  EXPECT_EQ(Base64::Encode("Man"), "TWFu");
  // Two bytes are 16 bits but three characters hold 18, so the last two bits must be zero: E is 4
  // (000100), while F is 5 (000101) and sets one.
  EXPECT_EQ(Base64::Encode("Ma"), "TWE=");
  // Bad lengths, padding inside, white space, other alphabets, and "TWF=" whose last character carries
  // bits past the last byte (so "Ma" would have two spellings).
  for (const char* bad :
       {"TWF", "TW=u", "TWE", "T===", "TWE==", "TW\nFu", "TWF!", "TWF=TWFu", "TWF=", "TW-_"}) {
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
  }
  // Empty input is valid and decodes to an empty string, which is not the same as the empty
  // optional of a refusal.
  EXPECT_EQ(Base64::Decode(""), std::string());
}

TEST(PlayerNameTest, NamesAreNormalisedOrRefusedWithAReason) {
  // The rows mark the edges: 20 characters pass and 21 do not, and outer spaces are trimmed while
  // a trailing line break is refused. Some literals are split before "B" because a hex escape
  // takes in every hex digit that follows, and B is one.
  const struct {
    std::string typed;
    std::string name;  // empty: refused
    std::string reason;
  } cases[] = {
      {"Ana", "Ana", ""},
      {"  Ana María  ", "Ana María", ""},
      {"Jose\xcc\x81", "Jos\xc3\xa9", ""},         // combining accent composed (NFC)
      {"\xe3\x80\x80Ken\xe3\x80\x80", "Ken", ""},  // ideographic spaces trimmed
      {"\xf0\x9f\x92\xa3 Bomba", "\xf0\x9f\x92\xa3 Bomba", ""},
      {"12345678901234567890", "12345678901234567890", ""},
      {"123456789012345678901", "", "longer than 20"},
      {std::string(300, 'a'), "", "longer than 20"},
      {"", "", "empty"},
      {"   ", "", "empty"},
      {"A\tB", "", "control"},
      {"Ana\n", "", "control"},
      {"A\xe2\x80\xae"
       "B",
       "", "control"},  // right-to-left override
      {"A\xe2\x80\x8b"
       "B",
       "", "control"},  // zero-width space
      {"A\xc2\x85", "", "control"},
      {"\xff\xfe", "", "UTF-8"},
      {"\xc0\xaf", "", "UTF-8"},         // overlong
      {"\xed\xa0\x80", "", "UTF-8"},     // a surrogate
      {"A\xee\x80\x80", "", "control"},  // private use
  };
  for (const auto& c : cases) {
    const PlayerName::Result r = PlayerName::Normalise(c.typed);
    if (c.name.empty()) {
      EXPECT_FALSE(r.ok()) << c.typed;
      EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.typed << ": " << r.error;
    } else {
      EXPECT_TRUE(r.ok()) << c.typed << ": " << r.error;
      EXPECT_EQ(r.name, c.name);
    }
  }
}

TEST(SubmitRequestTest, ReadsTheTwoFieldsAndBoundsEverythingElse) {
  SubmitRequest::Limits limits;
  limits.maxBodyBytes = 2000;
  limits.maxReplayBytes = 100;
  std::string error;
  // Fields it does not know, even nested ones, are passed over as long as they stay within the
  // limits.
  const auto ok = SubmitRequest::Parse(
      R"({"extra": {"a": [1, 2, {"b": null}]}, "name": "Ana", "replay": "TWFu"})", limits, error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->name, "Ana");
  EXPECT_EQ(ok->replay, "Man");
  // 200 letters of Base64 decode to 150 bytes, over the limit of 100. The 2001 spaces are one byte
  // over the body's limit and must be reported as too large, not as bad JSON, so the size has to
  // be judged before parsing.
  const struct {
    std::string body;
    std::string reason;
  } refused[] = {
      {"", "not JSON"},
      {"{", "not JSON"},
      {"\"Ana\"", "JSON object"},
      {"null", "JSON object"},
      {R"({"name": "Ana", "name": "Bea", "replay": "TWFu"})", "given twice"},
      {R"({"name": ["Ana"], "replay": "TWFu"})", "must be a string"},
      {R"({"name": "Ana", "replay": {"x": 1}})", "must be a string"},
      {R"({"name": "Ana", "replay": ""})", "empty"},
      {R"({"name": "Ana", "replay": ")" + std::string(200, 'A') + "\"}", "larger than 100"},
      {R"({"name": "Ana", "replay": "TWFu", "deep": )" + std::string(20, '[') + std::string(20, ']') + "}",
       "nested too deeply"},
      {std::string(2001, ' '), "larger than 2000"},
      {R"({"name": "A\ud800", "replay": "TWFu"})", "not JSON"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(SubmitRequest::Parse(c.body, limits, error)) << c.body;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.body << ": " << error;
  }
}

TEST(RateLimiterTest, ABurstThenTheRefillRatePerAddress) {
  // The burst empties the bucket at t0. After 900 ms it holds 0.9 of a request, too little; after
  // 1100 ms it holds 1.1, so one passes and 0.1 is left; at 1200 ms that has grown to only 0.2.
  // The refusals in between must cost nothing, or the request at 1100 ms would fail.
  RateLimiter limit(60, 3);  // one a second, three at once
  const auto t0 = RateLimiter::Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Allow("1.2.3.4", t0));
  EXPECT_FALSE(limit.Allow("1.2.3.4", t0));
  EXPECT_EQ(limit.RetryAfterSeconds("1.2.3.4", t0), 1);
  EXPECT_TRUE(limit.Allow("5.6.7.8", t0)) << "each address has its own bucket";
  EXPECT_FALSE(limit.Allow("1.2.3.4", t0 + std::chrono::milliseconds(900)));
  EXPECT_TRUE(limit.Allow("1.2.3.4", t0 + std::chrono::milliseconds(1100)));
  EXPECT_FALSE(limit.Allow("1.2.3.4", t0 + std::chrono::milliseconds(1200)));
}

TEST(RateLimiterTest, TheTableOfAddressesStaysBounded) {
  // With room for 100 addresses, 10000 different ones arrive at the same instant. A newcomer must
  // still be let in when the table is full.
  RateLimiter limit(60, 2, 100);
  const auto t0 = RateLimiter::Clock::now();
  for (int i = 0; i < 10000; ++i) EXPECT_TRUE(limit.Allow("10.0." + std::to_string(i), t0));
}

TEST(AdminTokenTest, ComesFromAFileOrTheEnvironmentAndMatchesOnlyExactly) {
  // Clears anything inherited from the shell first. Having no token at all is allowed and leaves
  // it unconfigured, whereas one that is too short, or a named file that cannot be read, throws.
  unsetenv(AdminToken::kEnvironment);
  EXPECT_FALSE(AdminToken::Load(std::nullopt).configured());
  setenv(AdminToken::kEnvironment, "short", 1);
  EXPECT_THROW((void)AdminToken::Load(std::nullopt), std::runtime_error);
  setenv(AdminToken::kEnvironment, "0123456789abcdef-secret", 1);
  const AdminToken fromEnv = AdminToken::Load(std::nullopt);
  EXPECT_TRUE(fromEnv.Accepts("Bearer 0123456789abcdef-secret"));
  // Each header is wrong in one way: no scheme, one letter in another case, no token, a trailing
  // space, another scheme, nothing at all.
  for (const char* wrong : {"0123456789abcdef-secret", "Bearer 0123456789abcdef-secreT", "Bearer ",
                            "Bearer 0123456789abcdef-secret ", "Basic 0123456789abcdef-secret", ""}) {
    EXPECT_FALSE(fromEnv.Accepts(wrong)) << wrong;
  }
  unsetenv(AdminToken::kEnvironment);
  EXPECT_THROW((void)AdminToken::Load(std::string("/nonexistent/token")), std::runtime_error);
  // With no token configured, a plain comparison would find the empty text after "Bearer " equal
  // to the empty token, so this must be refused explicitly.
  EXPECT_FALSE(AdminToken().Accepts("Bearer "));
}

TEST(UtcDateTest, OnlyRealDaysInTheBoardsSpelling) {
  for (const char* good : {"2027-01-02", "2024-02-29", "2000-12-31"})
    EXPECT_TRUE(UtcDate::IsDate(good)) << good;
  // 2100 divides by 100 but not by 400, so it has no 29 February, unlike 2024. Years before 2000
  // are refused even when the day is real.
  for (const char* bad : {"2027-02-29", "2100-02-29", "2027-13-01", "2027-00-10", "2027-01-00", "2027-1-02",
                          "20270102", "2027-01-02 ", "1999-12-31", "2027-04-31"}) {
    EXPECT_FALSE(UtcDate::IsDate(bad)) << bad;
  }
  // 1798848000 is 20820 days of 86400 seconds, exactly midnight UTC, so a conversion to local time
  // west of Greenwich would give the day before.
  EXPECT_EQ(UtcDate::Of(std::chrono::system_clock::from_time_t(1798848000)), "2027-01-02");
}

}  // namespace
}  // namespace scores
