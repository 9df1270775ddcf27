// Process entry: the platform's options, the backend, then the program's WinMain.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/headless/headless_backend.h"
#include "backend/headless/script_runner.h"
#include "backend/sdl/sdl_backend.h"
#include "main/options.h"
#include "platform/entry.h"
#include "platform/paths.h"
#include "platform/textconv.h"
#include "platform/window.h"

namespace {

// Also returned when a script cannot be loaded, not just for bad options.
constexpr int kExitUsage = 2;
constexpr int kExitStartFailed = 1;

std::vector<std::u16string> Utf16Arguments(const std::vector<std::string>& args) {
  std::vector<std::u16string> out;
  out.reserve(args.size());
  for (const std::string& a : args) out.push_back(platform::FromUtf8(a));
  return out;
}

// Headless without a script no input ever comes: the loop just sleeps until
// its next timer (the process ends by a signal or by the program itself).
bool NoInput(platform::InputEvent&, int timeoutMs) {
  constexpr int kLongestSleepMs = 1000;
  // A negative timeout sleeps the full second, 250 sleeps 250 ms and 5000 is cut to 1000 ms.
  const int ms = timeoutMs < 0 ? kLongestSleepMs : std::min(timeoutMs, kLongestSleepMs);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return false;
}

// Installs the backend the options ask for; false (after saying why) when it cannot start.
bool InstallBackend(const platform::Options& options, std::unique_ptr<platform::ScriptRunner>& runner) {
  if (options.headless) {
    std::vector<platform::ScriptStep> steps;
    std::string error;
    // The script is loaded before the backend is installed, so a bad file fails with nothing set
    // up yet.
    if (!options.script.empty() && !platform::LoadScript(options.script, steps, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    auto& headless = platform::InstallHeadlessBackend(options.width, options.height,
                                                      platform::HeadlessBackend::Clock::Real);
    if (options.script.empty()) {
      headless.SetEventSource(NoInput);
    } else {
      // The runner is handed to main through the reference, since it has to outlive this function
      // and be asked for its result after WinMain.
      runner = std::make_unique<platform::ScriptRunner>(headless, std::move(steps), options.script);
      runner->Attach();
    }
    return true;
  }
  std::string error;
  // A scale of 0 (Options::kFitScale) is passed on when no --scale was given.
  auto sdl = platform::SdlBackend::Create(options.width, options.height, options.scale, error);
  if (!sdl) {
    std::fprintf(stderr, "zorby: %s\n", error.c_str());
    return false;
  }
  platform::SetBackend(std::move(sdl));
  return true;
}

// A screenless program option among the arguments (a settings command).
bool RunsWithoutScreen(const std::vector<std::string>& programArgs,
                       const std::vector<platform::ProgramOption>& programOptions) {
  for (const std::string& arg : programArgs) {
    // Compares just the part before '=', so "--name=value" matches the option "--name"; without
    // '=' the whole argument is the name.
    const std::string name = arg.substr(0, arg.find('='));
    for (const auto& option : programOptions)
      if (option.screenless && option.name == name) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Expects the options to be registered by static initialisers, before main starts.
  const auto& programOptions = platform::ProgramOptions();
  platform::Options options;
  std::string error;
  if (!platform::ParseOptions(args, programOptions, options, error)) {
    std::fprintf(stderr, "zorby: %s\n\n%s", error.c_str(), platform::UsageText(programOptions).c_str());
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(platform::UsageText(programOptions).c_str(), stdout);
    return 0;
  }
  // Set before the backend and the program start, so that both run with the chosen home directory.
  if (!options.home.empty()) platform::SetHomeDir(options.home);

  // Has to come before InstallBackend, which picks the backend by this flag.
  if (RunsWithoutScreen(options.programArgs, programOptions)) options.headless = true;
  std::unique_ptr<platform::ScriptRunner> runner;
  // The headless path fails only on a script that does not load, which counts as a usage error; a
  // failed SDL start gives the other code.
  if (!InstallBackend(options, runner)) return options.headless ? kExitUsage : kExitStartFailed;

  std::vector<std::u16string> programArgs = Utf16Arguments(options.programArgs);
  // Joined before the vector is moved away below. The string is a local of main because WinMain
  // gets a pointer into its buffer, which must stay valid for the whole run.
  std::u16string commandLine = platform::JoinCommandLine(programArgs);
  platform::SetProgramArguments(std::move(programArgs));
  const int result = WinMain(nullptr, nullptr, commandLine.data(), platform::SW_SHOWNORMAL);

  // A failed script overrides the program's own result, so a scenario that went wrong ends with a
  // non-zero exit code even if WinMain returned 0.
  if (runner && runner->Failed()) {
    std::fprintf(stderr, "%s\n", runner->Error().c_str());
    return kExitStartFailed;
  }
  return result;
}
