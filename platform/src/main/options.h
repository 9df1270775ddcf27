// The process entry's command line: the platform's own options, the rest
// passed on to the program.
#pragma once

#include <string>
#include <vector>

#include "platform/entry.h"

namespace platform {

struct Options {
  static constexpr int kMinScale = 1;
  static constexpr int kMaxScale = 8;
  static constexpr int kMinWidth = 120;
  static constexpr int kMinHeight = 160;
  static constexpr int kMaxSide = 4096;

  bool help = false;
  std::string home;
  static constexpr int kFitScale = 0;  // the largest that fits the display

  int scale = kFitScale;
  bool headless = false;
  std::string script;
  int width = 240;
  int height = 320;
  // Everything the platform did not take: the program's declared options
  // with their values, plain arguments, and all after "--".
  std::vector<std::string> programArgs;
};

// False with a one-line error message for an unknown option or a bad value.
bool ParseOptions(const std::vector<std::string>& args, const std::vector<ProgramOption>& programOptions,
                  Options& out, std::string& error);
// One line per option, the program's after the platform's.
std::string UsageText(const std::vector<ProgramOption>& programOptions);
// The command line handed to WinMain: blanks between arguments, quotes
// around those that are empty or hold a blank or a quote.
std::u16string JoinCommandLine(const std::vector<std::u16string>& args);

}  // namespace platform
