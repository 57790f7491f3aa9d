/*
 * Checks that a run which cannot start returns exit code 2 and writes a prefixed message to the
 * given stream.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/sim/SimOptions.h"
#include "app/sim/SimRunner.h"

TEST(SimRunner, UnknownSceneOrUnreadableInputStopsBeforeRunningWithExitCodeTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--scene", "Nowhere", "--frames", "1", "--quiet"},
      {"--input", "/nonexistent/script.txt", "--frames", "1", "--quiet"},
      {"--input", "/tmp", "--frames", "1", "--quiet"},       // a folder is no script
      {"--input", "/dev/zero", "--frames", "1", "--quiet"},  // and a device never ends
      {"--resources", "/nonexistent/resources", "--frames", "1", "--quiet"},
  };
  for (const auto& args : cases) {
    std::ostringstream err;
    // The arguments parse without error, so the refusal has to come from run().
    SimRunner runner(ParseSimOptions(args), CANNON_BUILD_DIR);
    EXPECT_EQ(runner.run(err), 2) << args[1];
    const std::string text = err.str();
    EXPECT_EQ(text.find("cannon-sim: "), 0u) << text;
    // A brace would mean that a JSON summary had been written.
    EXPECT_EQ(text.find('{'), std::string::npos) << "no summary for a run that never started";
  }
}
