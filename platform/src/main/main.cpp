// Process entry: the platform's options, the backend, then the program's WinMain.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/headless_backend.h"
#include "backend/headless/script_runner.h"
#include "backend/sdl/sdl_backend.h"
#include "platform/textconv.h"
#include "main/options.h"
#include "platform/entry.h"
#include "platform/paths.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitStartFailed = 1;
constexpr int kShowNormal = 1;

std::vector<std::u16string> Utf16Arguments(const std::vector<std::string>& args) {
  std::vector<std::u16string> out;
  out.reserve(args.size());
  for (const std::string& a : args) out.push_back(platform::FromUtf8(a));
  return out;
}

// Installs the backend the options ask for; false (after saying why) when it cannot start.
bool InstallBackend(const platform::Options& options, std::unique_ptr<platform::ScriptRunner>& runner) {
  if (options.headless) {
    std::vector<platform::ScriptStep> steps;
    std::string error;
    if (!options.script.empty() && !platform::LoadScript(options.script, steps, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    auto& headless =
        platform::InstallHeadlessBackend(options.width, options.height, platform::HeadlessBackend::Clock::Real);
    if (!options.script.empty()) {
      runner = std::make_unique<platform::ScriptRunner>(headless, std::move(steps), options.script);
      runner->Attach();
    }
    return true;
  }
  std::string error;
  auto sdl = platform::SdlBackend::Create(options.width, options.height, options.scale, error);
  if (!sdl) {
    std::fprintf(stderr, "zorby: %s\n", error.c_str());
    return false;
  }
  platform::SetBackend(std::move(sdl));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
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
  if (!options.home.empty()) platform::SetHomeDir(options.home);

  std::unique_ptr<platform::ScriptRunner> runner;
  if (!InstallBackend(options, runner)) return options.headless ? kExitUsage : kExitStartFailed;

  std::vector<std::u16string> programArgs = Utf16Arguments(options.programArgs);
  std::u16string commandLine = platform::JoinCommandLine(programArgs);
  platform::SetProgramArguments(std::move(programArgs));
  const int result = WinMain(nullptr, nullptr, commandLine.data(), kShowNormal);

  if (runner && runner->Failed()) {
    std::fprintf(stderr, "%s\n", runner->Error().c_str());
    return kExitStartFailed;
  }
  return result;
}
