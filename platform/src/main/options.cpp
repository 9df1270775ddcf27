/*
 * Sorts the command line into the platform's own options and the arguments meant for the program.
 * ParseOptions walks the arguments once, looks each option up among the program's declared ones
 * and then in kPlatformOptions, and hands the platform's to ApplyFlag or ApplyValue. It collects
 * into a local Options that replaces the caller's only when every argument was accepted. UsageText
 * prints the same two option lists, and JoinCommandLine makes one string of separate arguments.
 */
#include "main/options.h"

#include <charconv>
#include <optional>

#include "platform/irc_url.h"

namespace platform {

namespace {

// An empty valueName marks a flag; any other makes ParseOptions demand a value and is the
// placeholder shown in the help.
struct PlatformOption {
  const char* name;
  const char* valueName;
  const char* help;
};

// The table decides which names are accepted, but the effect is in ApplyFlag or ApplyValue: a row
// without a branch there is accepted and does nothing. The limits and defaults in the help are
// plain text and must follow the constants in Options.
constexpr PlatformOption kPlatformOptions[] = {
    {"--help", "", "show this help and exit"},
    {"--home", "DIR", "keep every file of the client (settings, data, logs) under DIR"},
    {"--scale", "N",
     "show each screen pixel as N x N window pixels, 1..8 (default: the largest that fits the display)"},
    {"--size", "WxH", "logical screen size in pixels (default 240x320)"},
    {"--headless", "", "run without a window: the screen stays in memory"},
    {"--script", "FILE", "run the scenario in FILE headless, then quit (implies --headless)"},
};

bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

const PlatformOption* FindPlatformOption(const std::string& name) {
  for (const PlatformOption& o : kPlatformOptions)
    if (name == o.name) return &o;
  return nullptr;
}

// The result points into the caller's vector; of two options with one name the first is found.
const ProgramOption* FindProgramOption(const std::vector<ProgramOption>& options, const std::string& name) {
  for (const ProgramOption& o : options)
    if (name == o.name) return &o;
  return nullptr;
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number, so "", "8x" and "+8" are refused. "-8" is parsed and left
  // to the callers' range checks.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

bool ParseSize(const std::string& text, int& width, int& height) {
  // Cuts at the first 'x': "240x320" gives 240 and 320, while "240x320x1" fails because "320x1" is
  // no number. The outputs are written only when both sides pass.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const auto w = ParseInt(std::string_view(text).substr(0, x));
  const auto h = ParseInt(std::string_view(text).substr(x + 1));
  if (!w || !h || *w < Options::kMinWidth || *h < Options::kMinHeight || *w > Options::kMaxSide ||
      *h > Options::kMaxSide)
    return false;
  width = *w;
  height = *h;
  return true;
}

// Applies one platform option that takes a value.
bool ApplyValue(const std::string& name, const std::string& value, Options& out, std::string& error) {
  if (name == "--home") {
    if (value.empty()) return Fail(error, "--home needs a directory");
    out.home = value;
  } else if (name == "--scale") {
    const auto n = ParseInt(value);
    // kFitScale (0) lies below kMinScale, so fitting the display is had by leaving the option out,
    // not by "--scale 0".
    if (!n || *n < Options::kMinScale || *n > Options::kMaxScale)
      return Fail(error, "--scale: '" + value + "' is not a whole number from 1 to 8");
    out.scale = *n;
  } else if (name == "--size") {
    if (!ParseSize(value, out.width, out.height))
      return Fail(error, "--size: '" + value + "' is not WxH with W 120..4096 and H 160..4096");
  } else if (name == "--script") {
    if (value.empty()) return Fail(error, "--script needs a file");
    out.script = value;
    out.headless = true;
  }
  return true;
}

// An irc:// or ircs:// argument is checked here, so that a bad link fails
// before any window opens; the program reads it again from its arguments.
bool CheckIrcUrl(const std::string& arg, bool seenOne, std::string& error) {
  // A second address is refused before it is parsed, even when it is a valid one.
  if (seenOne) return Fail(error, "one irc:// address at a time ('" + arg + "' is the second)");
  IrcUrl url;
  return ParseIrcUrl(arg, url, error);
}

void ApplyFlag(const std::string& name, Options& out) {
  if (name == "--help") out.help = true;
  if (name == "--headless") out.headless = true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, const std::vector<ProgramOption>& programOptions,
                  Options& out, std::string& error) {
  Options parsed;
  bool seenUrl = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // The "--" itself is dropped and the rest goes over as it stands, with no option lookup or
      // address check. When "--" comes last the range is empty.
      parsed.programArgs.insert(parsed.programArgs.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                args.end());
      break;
    }
    // An empty argument and a lone "-" count as plain arguments.
    if (arg.size() < 2 || arg[0] != '-') {
      if (IsIrcUrl(arg)) {
        if (!CheckIrcUrl(arg, seenUrl, error)) return false;
        seenUrl = true;
      }
      parsed.programArgs.push_back(arg);
      continue;
    }
    const std::size_t eq = arg.find('=');
    const std::string name = arg == "-h" ? "--help" : arg.substr(0, eq);
    // Keeps "--home=" (an empty value, which ApplyValue refuses) apart from "--home" (the value is
    // the next argument). Only the first '=' cuts, so "--home=/a=b" gives "/a=b".
    const std::optional<std::string> inlineValue =
        eq == std::string::npos ? std::nullopt : std::optional<std::string>(arg.substr(eq + 1));

    // The program's options come first, so one that shares a platform option's name takes it over.
    // The argument is passed on as typed, with any "=value" still attached.
    if (const ProgramOption* program = FindProgramOption(programOptions, name)) {
      parsed.programArgs.push_back(arg);
      if (!program->valueName.empty() && !inlineValue) {
        if (i + 1 >= args.size()) return Fail(error, name + " needs a value (" + program->valueName + ")");
        // Stepping i past the value keeps it from being read as an option, even when it starts
        // with '-'.
        parsed.programArgs.push_back(args[++i]);
      }
      continue;
    }
    const PlatformOption* option = FindPlatformOption(name);
    if (!option) return Fail(error, "unknown option '" + arg + "'");
    if (*option->valueName == '\0') {
      if (inlineValue) return Fail(error, name + " takes no value");
      ApplyFlag(name, parsed);
      continue;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return Fail(error, name + " needs a value (" + option->valueName + ")");
    }
    if (!ApplyValue(name, value, parsed, error)) return false;
  }
  // Reached only without errors, so "--help" followed by a bad option still fails. A repeated
  // option keeps its last value.
  out = std::move(parsed);
  return true;
}

std::string UsageText(const std::vector<ProgramOption>& programOptions) {
  constexpr std::size_t kColumn = 24;
  std::string text = "usage: zorby [OPTION]... [irc[s]://HOST[:[+]PORT][/CHANNEL]]\n\nOptions:\n";
  auto line = [&text](const std::string& name, const std::string& valueName, const std::string& help) {
    std::string left = "  " + name + (valueName.empty() ? "" : " " + valueName);
    // "  --scale N" is 11 long and gets 13 blanks to reach column 24; a longer left side gets one
    // blank, so the help never touches it.
    left.append(left.size() < kColumn ? kColumn - left.size() : 1, ' ');
    text += left + help + "\n";
  };
  for (const PlatformOption& o : kPlatformOptions) line(o.name, o.valueName, o.help);
  for (const ProgramOption& o : programOptions) line(o.name, o.valueName, o.help);
  return text;
}

std::u16string JoinCommandLine(const std::vector<std::u16string>& args) {
  std::u16string line;
  for (const std::u16string& arg : args) {
    // Even an empty argument leaves its two quotes in line, so line is empty only before the first
    // argument.
    if (!line.empty()) line += u' ';
    const bool quote = arg.empty() || arg.find_first_of(u" \t\"") != std::u16string::npos;
    if (!quote) {
      line += arg;
      continue;
    }
    line += u'"';
    for (char16_t c : arg) {
      // A quote inside an argument gets a backslash, so that it does not read as the closing one:
      // a"b becomes "a\"b".
      if (c == u'"') line += u'\\';
      line += c;
    }
    line += u'"';
  }
  return line;
}

}  // namespace platform
