// Every setting name the code reads or writes has a row in the settings table,
// and every row is read by some code. The application's sources are scanned
// for the names passed to the calls that reach the settings key.
//
// The table covers the settings key only. The sounds subkey holds one value
// per event of kSoundEvents (checked against the events played, below), and
// the application key the installation folder ("InstallDir").
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/textconv.h"
#include "storage/settings_table.h"
#include "storage/sounds.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAppFolders[] = {"resources", "base",    "storage",  "scrollback", "whisper",
                                            "display",   "session", "commands", "protocol",   "core"};

enum Access : unsigned { kReads = 1, kWrites = 2 };

// A call that takes the name of a settings value, and which argument it is.
struct NameArgument {
  std::string_view function;
  std::size_t index;
  unsigned access;
  std::string_view onlyIn = {};  // a helper private to one file
  bool mayBeEmpty = false;       // u"" stands for no value
};

constexpr NameArgument kNameArguments[] = {
    {"RegCzytajLONG", 0, kReads},
    {"RegCzytajMsg", 0, kReads},
    {"RegZapiszLONG", 0, kWrites},
    {"RegZapiszMsg", 0, kWrites},
    {"SettingIsOne", 0, kReads},
    {"SettingIsZero", 0, kReads},
    // The special lists: the switch, then the list.
    {"RegSpListSprawdz", 1, kReads, {}, true},  // u"": a list without a switch
    {"RegSpListSprawdz", 2, kReads},
    {"RegSpListDodaj", 1, kReads | kWrites},
    {"RegSpListUsun", 1, kReads | kWrites},
    {"Reason", 0, kReads, "commands/command_table.cpp"},
    // The registry calls themselves, for values reached without the helpers
    // ("kolory", "server" at the first start, the folders).
    {"RegQueryValueEx", 1, kReads},
    {"QueryTextValue", 1, kReads},
    {"RegSetValueEx", 1, kWrites},
    {"RegDeleteValue", 1, kWrites},
    {"ReadFolder", 1, kReads, "base/settings_key.cpp"},
    {"SetFolderValue", 1, kWrites, "storage/install.cpp"},
};

// Calls that take a sound event's name (a value of the sounds subkey).
constexpr NameArgument kSoundArguments[] = {
    {"PlayWAV", 0, kReads},
    {"RegWczytajDzwiek", 0, kReads},
};

// Literal names found by the registry calls that belong to another key.
struct OtherKeyValue {
  std::string_view name;
  std::string_view why;
};

constexpr OtherKeyValue kOtherKeyValues[] = {
    {"InstallDir", "the installation folder, in the application key"},
};

// A name argument that is not a literal, with where its names come from.
// With assignedTo or returnedBy set the names are the literals of those
// statements, and they are checked like literal arguments; otherwise `why`
// says why they need no check.
struct NameVariable {
  std::string_view file;
  std::string_view expression;
  std::string_view why;
  std::string_view assignedTo = {};  // the literals of `<assignedTo> = ...;` in the file
  std::string_view returnedBy = {};  // the literals of that function's body in the file
};

constexpr NameVariable kNameVariables[] = {
    {"base/settings_key.cpp", "valueName.c_str()", "RegCzytajLONG's own parameter"},
    {"base/settings_key.cpp", "name", "ReadFolder's parameter; its callers are scanned"},
    {"base/reg_data.cpp", "valueName.c_str()", "QueryTextValue's parameter; its callers are scanned"},
    {"storage/config.cpp", "valueName.c_str()", "RegZapiszMsg's and RegZapiszLONG's parameter"},
    {"storage/config.cpp", "name", "RegCzytajMsg's parameter"},
    {"storage/install.cpp", "name", "SetFolderValue's parameter; its callers are scanned"},
    {"storage/special_lists.cpp", "flagName", "the list helpers' parameter; their callers are scanned"},
    {"storage/special_lists.cpp", "listName", "the list helpers' parameter; their callers are scanned"},
    {"protocol/sender.cpp", "name", "SettingIsOne's and SettingIsZero's parameter"},
    {"commands/command_table.cpp", "setting", "Reason's parameter; its callers are scanned"},
    {"display/pipeline.cpp", "d.logSwitch", "the log switch of the line's destination", "logSwitch"},
    {"storage/first_start.cpp", "name.c_str()", "the rows of the settings table themselves"},
    {"storage/settings_cli.cpp", "name.c_str()", "a row FindSetting found in the settings table"},
    {"storage/sounds.cpp", "name.c_str()", "an event of kSoundEvents, in the sounds subkey"},
    {"storage/play_sound.cpp", "event", "PlayWAV's parameter, in the sounds subkey"},
    {"storage/play_sound.cpp", "event.name", "an event of kSoundEvents, in the sounds subkey"},
    {"storage/play_sound.cpp", "name.c_str()", "an event of kSoundEvents, in the sounds subkey"},
};

constexpr NameVariable kSoundVariables[] = {
    {"storage/play_sound.cpp", "event", "PlayWAV's parameter; its callers are scanned"},
    {"protocol/modes.cpp", "mc.sound", "the sound of a mode change", {}, "ChangeOf"},
};

// Rows no code reads yet: the features that read them are still to come.
// The first start writes their defaults and --set/--get reach them already.
struct UnreadSetting {
  std::string_view name;
  std::string_view why;
};

// None at the moment; a row goes here as {"name", "why"} until its feature lands.
constexpr std::array<UnreadSetting, 0> kNotReadYet{};

// ---------------------------------------------------------------------------
// The scanner.

bool IsIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The start of the identifier or number that ends just before `end`.
std::size_t TokenStart(std::string_view text, std::size_t end) {
  while (end > 0 && IsIdentifierChar(text[end - 1])) --end;
  return end;
}

// Where the string or character literal opening at `at` ends (one past its
// closing quote); raw strings included.
std::size_t LiteralEnd(std::string_view text, std::size_t at) {
  const char quote = text[at];
  if (quote == '"' && at > 0 && text[at - 1] == 'R') {
    const std::size_t open = text.find('(', at);
    if (open == std::string_view::npos) return text.size();
    const std::string close = ")" + std::string(text.substr(at + 1, open - at - 1)) + "\"";
    const std::size_t found = text.find(close, open);
    return found == std::string_view::npos ? text.size() : found + close.size();
  }
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == quote) {
      return i + 1;
    }
  }
  return text.size();
}

// A quote that opens a literal rather than separating digits (1'000).
bool OpensLiteral(std::string_view text, std::size_t at) {
  if (text[at] == '"') return true;
  const std::size_t start = TokenStart(text, at);
  return start == at || std::isdigit(static_cast<unsigned char>(text[start])) == 0;
}

// The text with its comments blanked out; literals and line breaks are kept.
std::string WithoutComments(std::string_view text) {
  std::string out(text);
  std::size_t i = 0;
  while (i < out.size()) {
    const char next = i + 1 < out.size() ? out[i + 1] : '\0';
    if ((out[i] == '"' || out[i] == '\'') && OpensLiteral(out, i)) {
      i = LiteralEnd(out, i);
    } else if (out[i] == '/' && next == '/') {
      for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
    } else if (out[i] == '/' && next == '*') {
      const std::size_t close = out.find("*/", i + 2);
      const std::size_t end = close == std::string::npos ? out.size() : close + 2;
      for (; i < end; ++i) {
        if (out[i] != '\n') out[i] = ' ';
      }
    } else {
      ++i;
    }
  }
  return out;
}

std::string Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

// The arguments of the call whose '(' is at `open`, split at its own commas;
// npos in *end when the call does not close.
std::vector<std::string> Arguments(std::string_view code, std::size_t open, std::size_t* end) {
  std::vector<std::string> args;
  int depth = 0;
  std::size_t start = open + 1;
  for (std::size_t i = open; i < code.size();) {
    const char c = code[i];
    if ((c == '"' || c == '\'') && OpensLiteral(code, i)) {
      i = LiteralEnd(code, i);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (--depth == 0) {
        const std::string last = Trimmed(code.substr(start, i - start));
        if (!last.empty() || !args.empty()) args.push_back(last);
        *end = i + 1;
        return args;
      }
    } else if (c == ',' && depth == 1) {
      args.push_back(Trimmed(code.substr(start, i - start)));
      start = i + 1;
    }
    ++i;
  }
  *end = std::string_view::npos;
  return args;
}

std::size_t LineOf(std::string_view code, std::size_t at) {
  const std::string_view before = code.substr(0, at);
  return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

struct Call {
  std::size_t line;
  std::vector<std::string> arguments;
};

// A name preceded by a type is declared or defined there, not called.
bool IsDeclaration(std::string_view code, std::size_t nameAt) {
  std::size_t before = nameAt;
  while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1])) != 0) --before;
  if (before == 0 || !IsIdentifierChar(code[before - 1])) return false;
  const std::string_view word = code.substr(TokenStart(code, before), before - TokenStart(code, before));
  return word != "return" && word != "else" && word != "do" && word != "co_return";
}

// Every call of `function` in code with comments removed.
std::vector<Call> CallsOf(std::string_view code, std::string_view function) {
  std::vector<Call> calls;
  for (std::size_t at = code.find(function); at != std::string_view::npos; at = code.find(function, at + 1)) {
    const std::size_t after = at + function.size();
    if ((at > 0 && IsIdentifierChar(code[at - 1])) || (after < code.size() && IsIdentifierChar(code[after])))
      continue;
    const std::size_t open = code.find_first_not_of(" \t\r\n", after);
    if (open == std::string_view::npos || code[open] != '(' || IsDeclaration(code, at)) continue;
    std::size_t end = 0;
    std::vector<std::string> args = Arguments(code, open, &end);
    if (end != std::string_view::npos) calls.push_back({LineOf(code, at), std::move(args)});
  }
  return calls;
}

// The text of a plain u"..." literal; false for anything else.
bool LiteralText(std::string_view arg, std::string* text) {
  if (arg.size() < 3 || arg.substr(0, 2) != "u\"" || arg.back() != '"') return false;
  const std::string_view inner = arg.substr(2, arg.size() - 3);
  if (inner.find_first_of("\"\\") != std::string_view::npos) return false;
  *text = std::string(inner);
  return true;
}

// Every u"..." literal of the text.
std::vector<std::string> LiteralsIn(std::string_view text) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < text.size();) {
    if ((text[i] == '"' || text[i] == '\'') && OpensLiteral(text, i)) {
      const std::size_t end = LiteralEnd(text, i);
      std::string literal;
      if (i > 0 && text[i - 1] == 'u' && TokenStart(text, i) == i - 1 &&
          LiteralText(text.substr(i - 1, end - i + 1), &literal))
        found.push_back(literal);
      i = end;
    } else {
      ++i;
    }
  }
  return found;
}

// The literals of every statement `<target> = ...;` (a declaration with its
// initialiser or an assignment).
std::vector<std::string> AssignedLiterals(std::string_view code, std::string_view target) {
  std::vector<std::string> found;
  for (std::size_t at = code.find(target); at != std::string_view::npos; at = code.find(target, at + 1)) {
    const std::size_t after = at + target.size();
    if ((at > 0 && IsIdentifierChar(code[at - 1])) || (after < code.size() && IsIdentifierChar(code[after])))
      continue;
    const std::size_t eq = code.find_first_not_of(" \t\r\n", after);
    if (eq == std::string_view::npos || code[eq] != '=' || (eq + 1 < code.size() && code[eq + 1] == '='))
      continue;
    const std::size_t semicolon = code.find(';', eq);
    for (std::string& l : LiteralsIn(code.substr(eq, semicolon - eq))) found.push_back(std::move(l));
  }
  return found;
}

// The literals of the body of the function defined in code under that name.
std::vector<std::string> BodyLiterals(std::string_view code, std::string_view function) {
  for (std::size_t at = code.find(function); at != std::string_view::npos; at = code.find(function, at + 1)) {
    const std::size_t open = code.find_first_not_of(" \t\r\n", at + function.size());
    if (open == std::string_view::npos || code[open] != '(' || !IsDeclaration(code, at)) continue;
    std::size_t end = 0;
    Arguments(code, open, &end);
    if (end == std::string_view::npos) continue;
    const std::size_t brace = code.find_first_not_of(" \t\r\n", end);
    if (brace == std::string_view::npos || code[brace] != '{') continue;  // a declaration
    std::size_t bodyEnd = 0;
    Arguments(code, brace, &bodyEnd);
    return LiteralsIn(code.substr(brace, bodyEnd - brace));
  }
  return {};
}

struct SourceFile {
  std::string path;  // under the source folder, with '/'
  std::string code;  // comments blanked out
};

const std::vector<SourceFile>& AppSources() {
  static const std::vector<SourceFile> files = [] {
    std::vector<SourceFile> out;
    const fs::path root(ZORBY_SOURCE_DIR);
    for (std::string_view folder : kAppFolders) {
      for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        out.push_back({fs::relative(entry.path(), root).generic_string(), WithoutComments(text.str())});
      }
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return out;
  }();
  return files;
}

// One name argument found in the sources.
struct NameUse {
  std::string where;  // file:line
  std::string file;
  std::string function;
  std::string argument;  // as written
  std::string name;      // the literal's text; empty for a variable
  bool literal = false;
  bool mayBeEmpty = false;
  unsigned access = 0;
};

std::vector<NameUse> UsesOf(std::span<const NameArgument> calls) {
  std::vector<NameUse> uses;
  for (const SourceFile& f : AppSources()) {
    for (const NameArgument& c : calls) {
      if (!c.onlyIn.empty() && f.path != c.onlyIn) continue;
      for (const Call& call : CallsOf(f.code, c.function)) {
        if (call.arguments.size() <= c.index) continue;
        NameUse use;
        use.where = f.path + ":" + std::to_string(call.line);
        use.file = f.path;
        use.function = std::string(c.function);
        use.argument = call.arguments[c.index];
        use.literal = LiteralText(use.argument, &use.name);
        use.mayBeEmpty = c.mayBeEmpty;
        use.access = c.access;
        uses.push_back(std::move(use));
      }
    }
  }
  return uses;
}

const SourceFile* FileAt(std::string_view path) {
  for (const SourceFile& f : AppSources()) {
    if (f.path == path) return &f;
  }
  return nullptr;
}

// The names a variable entry stands for, when it says where to find them.
std::vector<std::string> NamesOf(const NameVariable& v) {
  const SourceFile* f = FileAt(v.file);
  if (f == nullptr) return {};
  if (!v.assignedTo.empty()) return AssignedLiterals(f->code, v.assignedTo);
  if (!v.returnedBy.empty()) return BodyLiterals(f->code, v.returnedBy);
  return {};
}

const NameVariable* VariableFor(const NameUse& use, std::span<const NameVariable> variables) {
  for (const NameVariable& v : variables) {
    if (v.file == use.file && v.expression == use.argument) return &v;
  }
  return nullptr;
}

// Every name used, literals and the names of variable entries, with its access.
std::vector<NameUse> ResolvedNames(std::span<const NameArgument> calls,
                                   std::span<const NameVariable> variables) {
  std::vector<NameUse> names;
  for (const NameUse& use : UsesOf(calls)) {
    if (use.literal) {
      if (!use.name.empty() || !use.mayBeEmpty) names.push_back(use);
      continue;
    }
    const NameVariable* v = VariableFor(use, variables);
    if (v == nullptr) continue;
    for (const std::string& name : NamesOf(*v)) {
      NameUse resolved = use;
      resolved.name = name;
      resolved.literal = true;
      names.push_back(std::move(resolved));
    }
  }
  return names;
}

bool IsOtherKeyValue(std::string_view name) {
  return std::any_of(std::begin(kOtherKeyValues), std::end(kOtherKeyValues),
                     [&](const OtherKeyValue& v) { return v.name == name; });
}

bool IsSoundEvent(std::string_view name) {
  const std::u16string wide = platform::FromUtf8(name);
  return std::any_of(kSoundEvents.begin(), kSoundEvents.end(),
                     [&](const SoundEvent& e) { return e.name == wide; });
}

// Non-literal arguments need an entry, and every entry must still match a call
// (and find names, when it says where they are).
void CheckVariables(std::span<const NameArgument> calls, std::span<const NameVariable> variables,
                    std::string_view list) {
  const std::vector<NameUse> uses = UsesOf(calls);
  for (const NameUse& use : uses) {
    if (use.literal || VariableFor(use, variables) != nullptr) continue;
    ADD_FAILURE() << use.where << ": " << use.function << " takes the name \"" << use.argument
                  << "\", not a literal: add to " << list << " where its names come from";
  }
  for (const NameVariable& v : variables) {
    const bool used = std::any_of(uses.begin(), uses.end(), [&](const NameUse& use) {
      return !use.literal && v.file == use.file && v.expression == use.argument;
    });
    EXPECT_TRUE(used) << list << " lists \"" << v.expression << "\" in " << v.file
                      << ", which no scanned call passes any more";
    if (!v.assignedTo.empty() || !v.returnedBy.empty()) {
      EXPECT_FALSE(NamesOf(v).empty())
          << list << ": no names found for \"" << v.expression << "\" in " << v.file;
    }
  }
}

// ---------------------------------------------------------------------------
// The scanner on small texts.

// The text without comments, each run of blanks as one: lengths and line
// breaks are checked apart.
std::string Blanked(std::string_view text) {
  const std::string out = WithoutComments(text);
  EXPECT_EQ(out.size(), text.size());
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), std::count(text.begin(), text.end(), '\n'));
  std::string squeezed;
  for (char c : out) {
    if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed.push_back(c);
  }
  return squeezed;
}

TEST(SettingsNamesScanTest, CommentsAreBlankedAndLiteralsKept) {
  EXPECT_EQ(Blanked("a(u\"x//y\"); // RegCzytajLONG(u\"z\")\nb"), "a(u\"x//y\"); \nb");
  EXPECT_EQ(Blanked("a /* c(u\"z\")\n */ b"), "a \n b");
  EXPECT_EQ(Blanked("c = u'\"'; // x"), "c = u'\"'; ");
  EXPECT_EQ(Blanked("n = 1'000; // x"), "n = 1'000; ");
  EXPECT_EQ(Blanked("r = R\"x(a\" // b)x\"; // c"), "r = R\"x(a\" // b)x\"; ");
}

TEST(SettingsNamesScanTest, CallsAreFoundWithTheirArguments) {
  const std::string code = WithoutComments(
      "int RegCzytajLONG(std::u16string_view name);\n"
      "// RegCzytajLONG(u\"comment\")\n"
      "if (RegCzytajLONG(u\"bmp\") != 0 && x) return RegCzytajLONG(Pick(a, b));\n"
      "XRegCzytajLONG(u\"other\");\n"
      "RegCzytajMsg(u\"a,b\", buffer, 10);\n");
  const std::vector<Call> longs = CallsOf(code, "RegCzytajLONG");
  ASSERT_EQ(longs.size(), 2u);
  EXPECT_EQ(longs[0].line, 3u);
  EXPECT_EQ(longs[0].arguments, std::vector<std::string>{"u\"bmp\""});
  EXPECT_EQ(longs[1].arguments, std::vector<std::string>{"Pick(a, b)"});
  const std::vector<Call> msgs = CallsOf(code, "RegCzytajMsg");
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].arguments, (std::vector<std::string>{"u\"a,b\"", "buffer", "10"}));
}

TEST(SettingsNamesScanTest, NamesOfVariablesAreFoundWhereTheyAreSet) {
  const std::string code =
      "struct D { const char16_t* logSwitch = u\"logstat\"; };\n"
      "d.logSwitch = t[0] == u'#' ? u\"logchan\" : u\"logpriv\";\n"
      "if (d.logSwitch == u\"x\") {}\n"
      "M ChangeOf(int c) {\n  if (c) return {1, u\"op\"};\n  return {2, u\"deop\"};\n}\n"
      "M ChangeOf(int c);\n";
  EXPECT_EQ(AssignedLiterals(code, "logSwitch"), (std::vector<std::string>{"logstat", "logchan", "logpriv"}));
  EXPECT_EQ(BodyLiterals(code, "ChangeOf"), (std::vector<std::string>{"op", "deop"}));
}

// ---------------------------------------------------------------------------
// The settings key.

TEST(SettingsNamesTest, TheSourcesAreFound) {
  ASSERT_GT(AppSources().size(), 50u);
  for (std::string_view folder : kAppFolders) {
    EXPECT_TRUE(std::any_of(AppSources().begin(), AppSources().end(), [&](const SourceFile& f) {
      return f.path.rfind(std::string(folder) + "/", 0) == 0;
    })) << folder;
  }
}

TEST(SettingsNamesTest, EveryNameTheCodeReadsOrWritesIsInTheTable) {
  const std::vector<NameUse> names = ResolvedNames(kNameArguments, kNameVariables);
  ASSERT_FALSE(names.empty());
  for (const NameUse& use : names) {
    if (IsOtherKeyValue(use.name)) continue;
    EXPECT_NE(FindSetting(platform::FromUtf8(use.name)), nullptr)
        << use.where << ": " << use.function << " names \"" << use.name
        << "\", which the settings table (storage/settings_table.cpp) lacks";
  }
}

TEST(SettingsNamesTest, EveryNameThroughAVariableIsAccountedFor) {
  CheckVariables(kNameArguments, kNameVariables, "kNameVariables");
}

TEST(SettingsNamesTest, EveryRowOfTheTableIsRead) {
  std::set<const SettingEntry*> read;
  for (const NameUse& use : ResolvedNames(kNameArguments, kNameVariables)) {
    if ((use.access & kReads) == 0) continue;
    if (const SettingEntry* s = FindSetting(platform::FromUtf8(use.name))) read.insert(s);
  }
  for (const SettingEntry& s : SettingsTable()) {
    const std::string name = platform::ToUtf8(s.name);
    const bool waiting = std::any_of(std::begin(kNotReadYet), std::end(kNotReadYet),
                                     [&](const UnreadSetting& u) { return u.name == name; });
    if (waiting) {
      EXPECT_EQ(read.count(&s), 0u) << "\"" << name << "\" is read now: take it off kNotReadYet";
    } else {
      EXPECT_EQ(read.count(&s), 1u) << "no code reads the setting \"" << name << "\"";
    }
  }
  for (const UnreadSetting& u : kNotReadYet) {
    EXPECT_NE(FindSetting(platform::FromUtf8(u.name)), nullptr)
        << "kNotReadYet lists \"" << u.name << "\", which the table lacks";
  }
}

TEST(SettingsNamesTest, ValuesOfOtherKeysAreNotRows) {
  for (const OtherKeyValue& v : kOtherKeyValues) {
    EXPECT_EQ(FindSetting(platform::FromUtf8(v.name)), nullptr) << v.name << ": " << v.why;
  }
}

// ---------------------------------------------------------------------------
// The sounds subkey.

TEST(SoundNamesTest, EverySoundTheCodePlaysIsAnEvent) {
  const std::vector<NameUse> names = ResolvedNames(kSoundArguments, kSoundVariables);
  ASSERT_FALSE(names.empty());
  for (const NameUse& use : names) {
    EXPECT_TRUE(IsSoundEvent(use.name)) << use.where << ": " << use.function << " plays \"" << use.name
                                        << "\", which kSoundEvents (storage/sounds.h) lacks";
  }
}

TEST(SoundNamesTest, EverySoundThroughAVariableIsAccountedFor) {
  CheckVariables(kSoundArguments, kSoundVariables, "kSoundVariables");
}

TEST(SoundNamesTest, EveryEventIsPlayed) {
  std::set<std::string> played;
  for (const NameUse& use : ResolvedNames(kSoundArguments, kSoundVariables)) played.insert(use.name);
  for (const SoundEvent& e : kSoundEvents) {
    EXPECT_EQ(played.count(platform::ToUtf8(e.name)), 1u)
        << "no code plays \"" << platform::ToUtf8(e.name) << "\"";
  }
}

}  // namespace
