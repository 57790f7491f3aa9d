/*
 * Turns the argument list into options in one pass, starting from the defaults. A refused value
 * adds a line to the caller's problem list and leaves its field alone, so one mistake does not
 * stop the rest from being read. When an option is repeated, the last accepted value wins.
 */
#include "app/web/WebOptions.h"

#include <cerrno>
#include <cstdlib>

#include "app/leaderboard/ServiceAddress.h"

WebOptions WebOptions::Parse(const std::vector<std::string>& args, std::vector<std::string>& problems) {
  WebOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A value option that comes last, such as a final --seed, fails this test and is reported as
    // unknown.
    const bool hasValue = i + 1 < args.size();
    if (a == "--scene" && hasValue) {
      o.scene = args[++i];
    } else if (a == "--seed" && hasValue) {
      const std::string& v = args[++i];
      char* end = nullptr;
      errno = 0;
      const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      // strtoull turns "-1" into a huge number, stops at the x of "12x" and reads empty text as 0,
      // so these are refused here. ERANGE means something only because errno was cleared first.
      if (v.empty() || v[0] == '-' || *end != '\0' || errno == ERANGE) {
        problems.push_back("seed '" + v + "' is not a whole number; a fresh seed is used");
      } else {
        o.seed = n;
      }
    } else if (a == "--language" && hasValue) {
      const std::string& v = args[++i];
      if (v == "es" || v == "en") {
        o.language = v;
      } else {
        problems.push_back("language '" + v + "' is not es or en; the browser's is used");
      }
    } else if (a == "--scores" && hasValue) {
      const std::string& v = args[++i];
      std::string why;
      if (ServiceAddress::Parse(v, why)) {
        o.scoresAddress = v;
      } else {
        problems.push_back(why + "; playing without the score service");
      }
    } else if (a == "--locale" && hasValue) {
      o.locale = args[++i];
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--show-fps") {
      o.showFps = true;
    } else if (a == "--no-sound") {
      o.noSound = true;
    } else {
      problems.push_back("unknown option '" + a + "' ignored");
    }
  }
  return o;
}
