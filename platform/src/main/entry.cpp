/*
 * Keeps two process-wide lists: the arguments meant for the program and the options it declares.
 * The process entry reads the declared options to parse the command line, then stores the
 * arguments before it calls WinMain.
 */
#include "platform/entry.h"

namespace platform {

namespace {

std::vector<std::u16string>& Arguments() {
  static std::vector<std::u16string> args;
  return args;
}

// A function-local static, so that registrations from other files' static
// initialisers never run before it exists.
std::vector<ProgramOption>& Registered() {
  static std::vector<ProgramOption> options;
  return options;
}

}  // namespace

std::vector<std::u16string> ProgramArguments() {
  return Arguments();
}

void SetProgramArguments(std::vector<std::u16string> args) {
  Arguments() = std::move(args);
}

// A second registration under the same name replaces the first in its old place, so names stay
// unique and the usage order holds.
bool RegisterProgramOption(std::string name, std::string valueName, std::string help, bool screenless) {
  ProgramOption option{std::move(name), std::move(valueName), std::move(help), screenless};
  for (ProgramOption& existing : Registered()) {
    if (existing.name == option.name) {
      existing = std::move(option);
      return true;
    }
  }
  Registered().push_back(std::move(option));
  return true;
}

const std::vector<ProgramOption>& ProgramOptions() {
  return Registered();
}

}  // namespace platform
