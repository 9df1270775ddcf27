// The program's entry and what the process entry hands it.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Defined by the program; called once the backend is up. cmdLine holds the
// arguments the platform did not take, joined by blanks (quoted when needed).
int WinMain(platform::HINSTANCE instance, platform::HINSTANCE previous, platform::LPWSTR cmdLine, int show);

namespace platform {

// The arguments the platform did not take, in order, one per entry.
std::vector<std::u16string> ProgramArguments();
void SetProgramArguments(std::vector<std::u16string> args);

// An option of the program: the platform passes it (and its value) on and
// lists it in --help. valueName empty: a flag; otherwise it takes one value.
struct ProgramOption {
  std::string name;       // with the dashes: "--set"
  std::string valueName;  // "NAME=VALUE"
  std::string help;
  // The program does its work and exits without showing anything (a settings
  // command): given this option, the process runs on the headless backend, so
  // it works without a display and opens no window.
  bool screenless = false;
};

// Returns true so that it can initialise a static:
//   static const bool kSetOption = platform::RegisterProgramOption("--set", "NAME=VALUE", "...");
bool RegisterProgramOption(std::string name, std::string valueName, std::string help,
                           bool screenless = false);
const std::vector<ProgramOption>& ProgramOptions();

}  // namespace platform
