/*
 * Entry point of the headless simulator: it parses the arguments, answers help and version
 * requests itself, and otherwise hands the options to SimRunner, whose result becomes the exit
 * code.
 */
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/sim/SimOptions.h"
#include "app/sim/SimRunner.h"
#include "platform/log/TextExcerpt.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  SimOptions options;
  try {
    options = ParseSimOptions(args);
  } catch (const UsageError& e) {
    // A usage error quotes what was typed: cut and cleaned so a binary argument stays one line.
    std::cerr << "cannon-sim: " << platform::TextExcerpt::Of(e.what(), 240) << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << SimUsage();
    return 0;
  }
  if (options.version) {
    std::cout << SimVersion();
    return 0;
  }
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc link, the path the program was started with stands in.
  if (ec) exe = std::filesystem::absolute(argv[0], ec);
  SimRunner runner(std::move(options), exe.parent_path().string());
  return runner.run(std::cerr);
}
