/*
 * Turns scenario text into a list of ScriptStep values, or into one error message and an empty
 * list. LoadScript opens the file and hands the stream to ParseScript, which skips blank and '#'
 * lines and gives the others to ParseLine. That picks a helper by the first word; bad arguments
 * are thrown as LineError, which ParseScript catches and completes with the script's name and line
 * number. Steps reach the caller only once the whole script has parsed, so an error in the last
 * line leaves no steps at all.
 */
#include "backend/headless/script_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/textconv.h"

namespace platform {

namespace {

// Coordinates travel packed in 16-bit halves of an lParam.
constexpr int kMaxCoordinate = 32767;
// 86,400,000 ms, which still fits an int, the type of ScriptStep::ms.
constexpr int kMaxWaitMs = 24 * 60 * 60 * 1000;
constexpr int kMaxCommandId = 0xFFFF;

// Thrown by the helpers below, which do not know where they are in the file. It is caught in
// ParseScript and does not leave this code.
struct LineError {
  std::string what;
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Also removes the '\r' that getline leaves on lines ending in CR LF. The text of a "type" command
// loses its trailing blanks here too.
std::string TrimRight(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

std::vector<std::string> SplitWords(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Accepts 0..max and nothing around the digits. With a max of 32767, "-5" and "40000" are out of
// range, as is "99999999999", which overflows int; "12x" stops before the end and "+5" does not
// start with a digit, so both are reported as not a number.
int ParseNumber(const std::string& command, const std::string& what, const std::string& token, int max) {
  int value = 0;
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, value);
  if (ec == std::errc::result_out_of_range || (ec == std::errc() && ptr == end && (value < 0 || value > max)))
    throw LineError{command + ": " + what + " " + token + " is out of range 0.." + std::to_string(max)};
  if (ec != std::errc() || ptr != end)
    throw LineError{command + ": " + what + " '" + token + "' is not a number"};
  return value;
}

void ExpectArgs(const std::vector<std::string>& words, std::size_t count, const std::string& usage) {
  // The first word is the command itself, so words must not be empty.
  const std::size_t got = words.size() - 1;
  if (got != count)
    throw LineError{words[0] + " takes " + std::to_string(count) + (count == 1 ? " argument" : " arguments") +
                    " (" + usage + "), got " + std::to_string(got)};
}

// The text after the command word and the one blank that separates them.
std::string RestOfLine(const std::string& line, const std::string& command) {
  // ParseScript has removed the leading blanks, so the command is found at position 0. Exactly one
  // separator is skipped: "type  hi" with two blanks gives " hi", and a bare "type" gives an empty
  // text.
  const std::size_t start = line.find(command) + command.size();
  if (start >= line.size()) return {};
  return line.substr(start + 1);
}

bool EndsWithPng(const std::string& path) {
  // More than four characters are required, so a bare ".png" is refused while "a.PNG" passes.
  return path.size() > 4 && Lower(path.substr(path.size() - 4)) == ".png";
}

ScriptStep ParsePoint(ScriptStep step, const std::vector<std::string>& words) {
  ExpectArgs(words, 2, "X Y");
  step.x1 = ParseNumber(words[0], "X", words[1], kMaxCoordinate);
  step.y1 = ParseNumber(words[0], "Y", words[2], kMaxCoordinate);
  return step;
}

ScriptStep ParseDrag(ScriptStep step, const std::vector<std::string>& words) {
  ExpectArgs(words, 4, "X1 Y1 X2 Y2");
  step.x1 = ParseNumber(words[0], "X1", words[1], kMaxCoordinate);
  step.y1 = ParseNumber(words[0], "Y1", words[2], kMaxCoordinate);
  step.x2 = ParseNumber(words[0], "X2", words[3], kMaxCoordinate);
  step.y2 = ParseNumber(words[0], "Y2", words[4], kMaxCoordinate);
  return step;
}

ScriptStep ParseKey(ScriptStep step, const std::vector<std::string>& words) {
  ExpectArgs(words, 1, "NAME");
  step.vk = ScriptKeyCode(words[1]);
  if (step.vk == 0) throw LineError{"key: unknown key name '" + words[1] + "'"};
  return step;
}

ScriptStep ParseType(ScriptStep step, const std::string& line, const std::string& command) {
  // Taken from the line rather than from the split words, so that runs of blanks inside the text
  // survive.
  const std::string rest = RestOfLine(line, command);
  if (rest.empty()) throw LineError{"type needs the text to type"};
  // Strict here: a script with stray bytes is more likely a wrong file than Latin-1 text.
  const int size = static_cast<int>(rest.size());
  // The first call only measures, in UTF-16 units; the second fills the text. Two UTF-8 bytes for
  // an accented letter become one unit.
  const int needed = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, rest.data(), size, nullptr, 0);
  if (needed <= 0) throw LineError{"type: the text is not valid UTF-8"};
  step.text.resize(static_cast<std::size_t>(needed));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, rest.data(), size, step.text.data(), needed);
  return step;
}

ScriptStep ParseShot(ScriptStep step, const std::string& line, const std::string& command) {
  const std::string rest = RestOfLine(line, command);
  // Unlike "type", extra blanks before the file name are dropped; blanks inside it stay.
  const std::size_t first = rest.find_first_not_of(" \t");
  step.path = first == std::string::npos ? std::string() : rest.substr(first);
  if (!EndsWithPng(step.path)) throw LineError{"shot needs a file name ending in .png"};
  return step;
}

// The line must hold at least one word, since words[0] is read unchecked; ParseScript guarantees
// that by skipping blank lines. Commands match in lower case only, whereas key names ignore case.
ScriptStep ParseLine(const std::string& line, int number) {
  const std::vector<std::string> words = SplitWords(line);
  const std::string& command = words[0];
  ScriptStep step;
  step.line = number;
  using Kind = ScriptStep::Kind;
  if (command == "tap" || command == "hold") {
    step.kind = command == "tap" ? Kind::Tap : Kind::Hold;
    return ParsePoint(step, words);
  }
  if (command == "drag") {
    step.kind = Kind::Drag;
    return ParseDrag(step, words);
  }
  if (command == "key") {
    step.kind = Kind::Key;
    return ParseKey(step, words);
  }
  if (command == "type") {
    step.kind = Kind::Type;
    return ParseType(step, line, command);
  }
  if (command == "shot") {
    step.kind = Kind::Shot;
    return ParseShot(step, line, command);
  }
  if (command == "wait") {
    ExpectArgs(words, 1, "MS");
    step.kind = Kind::Wait;
    step.ms = ParseNumber(command, "MS", words[1], kMaxWaitMs);
    return step;
  }
  if (command == "command") {
    ExpectArgs(words, 1, "ID");
    step.kind = Kind::Command;
    // ParseNumber has ruled out negative values, so the cast changes nothing.
    step.id = static_cast<UINT>(ParseNumber(command, "ID", words[1], kMaxCommandId));
    return step;
  }
  if (command == "quit") {
    ExpectArgs(words, 0, "none");
    step.kind = Kind::Quit;
    return step;
  }
  throw LineError{"unknown command '" + command + "'"};
}

}  // namespace

UINT ScriptKeyCode(const std::string& name) {
  static const std::map<std::string, UINT> named = {
      {"enter", 13},  {"backspace", 8}, {"tab", 9},       {"escape", 27}, {"left", 0x25},
      {"up", 0x26},   {"right", 0x27},  {"down", 0x28},   {"home", 36},   {"end", 35},
      {"delete", 46}, {"pageup", 33},   {"pagedown", 34},
  };
  // Single characters are settled here and never reach the table: "a" and "A" both give 65, "7"
  // gives 55, and punctuation gives 0.
  if (name.size() == 1) {
    const auto c = static_cast<unsigned char>(name[0]);
    if (std::isalpha(c)) return static_cast<UINT>(std::toupper(c));
    if (std::isdigit(c)) return c;
    return 0;
  }
  auto it = named.find(Lower(name));
  return it == named.end() ? 0 : it->second;
}

bool ParseScript(std::istream& in, const std::string& name, std::vector<ScriptStep>& steps,
                 std::string& error) {
  std::vector<ScriptStep> parsed;
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    // Skipped lines are counted too, so the number matches the line in the file.
    ++number;
    std::string line = TrimRight(raw);
    const std::size_t first = line.find_first_not_of(" \t");
    // The npos test must come first, as it guards the index. '#' starts a comment only as the
    // first visible character: "type #hi" types it.
    if (first == std::string::npos || line[first] == '#') continue;
    line.erase(0, first);
    try {
      parsed.push_back(ParseLine(line, number));
    } catch (const LineError& e) {
      error = "script " + name + ":" + std::to_string(number) + ": " + e.what;
      steps.clear();
      return false;
    }
  }
  steps = std::move(parsed);
  return true;
}

bool LoadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
  // Binary mode leaves line endings as stored; TrimRight deals with them.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "script " + path + ": cannot open the file";
    steps.clear();
    return false;
  }
  return ParseScript(in, path, steps, error);
}

}  // namespace platform
