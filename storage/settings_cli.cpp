/*
 * Turns the "--set" and "--get" options into a list of commands and runs them on the settings key.
 * Parsing looks each name up in the settings table and encodes the new value by the type found
 * there. The key is opened only after every command has parsed, so a bad one stops the run before
 * anything is written. The commands then run in order and the worst exit status is returned.
 */
#include "storage/settings_cli.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/reg_data.h"
#include "platform/entry.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "platform/scopes.h"
#include "platform/textconv.h"
#include "storage/config.h"
#include "storage/settings_table.h"

using namespace platform;

namespace {

// The registration happens as a side effect of initialising these constants, before main runs;
// their values are not read here.
[[maybe_unused]] const bool kSetOption =
    RegisterProgramOption("--set", "NAME=VALUE", "write a setting of the settings key, then exit", true);
[[maybe_unused]] const bool kGetOption =
    RegisterProgramOption("--get", "NAME", "print a setting, then exit", true);

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Room for a value that --get reads; a longer one makes the query fail and ends in kExitFailed.
constexpr DWORD kValueBytes = 64 * 1024;
// "--set" and "--get"; "--set=NAME=VALUE" has its operand after one more character.
constexpr std::size_t kOptionChars = 5;

struct Command {
  bool set = false;
  // Points into the constant settings table, so it is not owned and stays valid; non-null once
  // ParseCommand has succeeded.
  const SettingEntry* entry = nullptr;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;  // what --set writes
};

// The whole text has to be the number: "", "12a", "-1", " 5" and 4294967296 all give nothing. The
// 0x is cut off by hand because from_chars does not accept it; a bare "0x" is left as it is and
// fails at the "x".
std::optional<DWORD> ParseNumber(const std::string& text) {
  int base = 10;
  std::string digits = text;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits = digits.substr(2);
  }
  DWORD value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Stores each colour as four bytes, lowest first: "0x00FF8000,5" becomes 00 80 FF 00 05 00 00 00.
// An empty item, as after a trailing comma, rejects the whole text.
std::optional<std::vector<BYTE>> ParseColours(const std::string& text) {
  std::vector<BYTE> data;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const auto colour =
        ParseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    // Tested before the colour is added, so a table may be filled exactly and one colour more is
    // refused.
    if (!colour || data.size() == kColourTableBytes) return std::nullopt;
    for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<BYTE>(*colour >> shift));
    if (comma == std::string::npos) return data;
    start = comma + 1;
  }
}

// The bytes --set writes for that value; false with a message when it is not one.
bool Encode(Command& c, const std::string& value, std::ostream& err) {
  const std::string name = ToUtf8(c.entry->name);
  switch (c.entry->type) {
    case SettingType::Dword:
      if (auto n = ParseNumber(value)) {
        c.type = REG_DWORD;
        for (int shift = 0; shift < 32; shift += 8) c.data.push_back(static_cast<BYTE>(*n >> shift));
        return true;
      }
      err << "zorby: " << name << " takes a number, not \"" << value << "\"\n";
      return false;
    case SettingType::Binary:
      if (auto d = ParseColours(value)) {
        c.type = REG_BINARY;
        c.data = std::move(*d);
        return true;
      }
      err << "zorby: " << name << " takes 1 to 24 colours 0x00BBGGRR separated by commas\n";
      return false;
    case SettingType::String:
      c.type = REG_SZ;
      c.data = StringData(FromUtf8(value), c.entry->bytes);
      return true;
  }
  return false;
}

// One "--set"/"--get" with its operand; false with a message when it is bad.
bool ParseCommand(bool set, const std::string& operand, Command& c, std::ostream& err) {
  c.set = set;
  // Only the first "=" separates, so "quitmsg=a=b" sets the text "a=b".
  const std::size_t eq = set ? operand.find('=') : std::string::npos;
  if (set && eq == std::string::npos) {
    err << "zorby: --set needs NAME=VALUE, not \"" << operand << "\"\n";
    return false;
  }
  const std::string name = set ? operand.substr(0, eq) : operand;
  c.entry = FindSetting(FromUtf8(name));
  if (c.entry == nullptr) {
    err << "zorby: unknown setting \"" << name << "\"\n";
    return false;
  }
  // For --get eq is npos, and the short circuit keeps it from being used as a position.
  return !set || Encode(c, operand.substr(eq + 1), err);
}

// The commands of args; -1 for none, kExitUsage for a bad one.
int ParseCommands(const std::vector<std::u16string>& args, std::vector<Command>& out, std::ostream& err) {
  bool any = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string arg = ToUtf8(args[i]);
    const bool set = arg == "--set" || arg.rfind("--set=", 0) == 0;
    const bool get = arg == "--get" || arg.rfind("--get=", 0) == 0;
    // Other arguments are passed over without a message.
    if (!set && !get) continue;
    any = true;
    std::string operand;
    // A match longer than the bare option must be the "=" form: "--set=server=1" gives "server=1"
    // from index 6. "--get=" gives an empty name, which is then refused as unknown.
    if (arg.size() > kOptionChars) {
      operand = arg.substr(kOptionChars + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken as the operand whatever it looks like, even when it starts with
      // "--".
      operand = ToUtf8(args[++i]);
    } else {
      err << "zorby: " << arg << (set ? " needs NAME=VALUE\n" : " needs NAME\n");
      return kExitUsage;
    }
    Command c;
    if (!ParseCommand(set, operand, c, err)) return kExitUsage;
    out.push_back(std::move(c));
  }
  return any ? kExitDone : -1;
}

std::string Describe(LONG code) {
  return ToUtf8(GetErrorMessageText(static_cast<DWORD>(code)));
}

std::string Hex(DWORD value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, static_cast<unsigned>(value));
  return buf;
}

// Goes by the type stored in the key, not the one in the table, so a value of an unexpected type
// is still printed, as bytes in hexadecimal.
std::string Format(const SettingEntry& entry, DWORD type, const std::vector<BYTE>& data) {
  if (type == REG_DWORD && data.size() == 4) {
    // The top byte is widened to DWORD before the shift, so that a value from 0x80000000 up does
    // not turn negative.
    return std::to_string(data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24));
  }
  if (type == REG_SZ || type == REG_EXPAND_SZ)
    return ToUtf8(TextOfData(data.data(), static_cast<DWORD>(data.size())));
  std::string out;
  // Grouping by colour needs a length that divides evenly; otherwise data[i + 3] would reach past
  // the end, so such data is printed byte by byte.
  const bool colours = entry.type == SettingType::Binary && data.size() % kBytesPerColour == 0;
  for (std::size_t i = 0; i < data.size(); i += colours ? kBytesPerColour : 1) {
    if (!out.empty()) out += ',';
    if (colours) {
      out += Hex(data[i] | (data[i + 1] << 8) | (data[i + 2] << 16) | (static_cast<DWORD>(data[i + 3]) << 24),
                 8);
    } else {
      out += Hex(data[i], 2);
    }
  }
  return out;
}

int Run(HKEY key, const Command& c, std::ostream& out, std::ostream& err) {
  const std::u16string name(c.entry->name);
  const std::string shown = ToUtf8(name);
  if (c.set) {
    const LONG code =
        RegSetValueEx(key, name.c_str(), 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    if (code == 0) return kExitDone;
    err << "zorby: " << shown << " cannot be written: " << Describe(code) << "\n";
    return kExitFailed;
  }
  std::vector<BYTE> data(kValueBytes);
  // Goes in as the buffer's room and comes back as the length of the value, to which data is then
  // cut.
  DWORD size = kValueBytes;
  DWORD type = REG_NONE;
  const LONG code = RegQueryValueEx(key, name.c_str(), nullptr, &type, data.data(), &size);
  if (code != 0) {
    err << "zorby: " << shown << " cannot be read: " << Describe(code) << "\n";
    return kExitFailed;
  }
  data.resize(size);
  out << Format(*c.entry, type, data) << "\n";
  return kExitDone;
}

}  // namespace

int RunSettingsCommand(const std::vector<std::u16string>& args, std::ostream& out, std::ostream& err) {
  std::vector<Command> commands;
  const int parsed = ParseCommands(args, commands, err);
  if (parsed != kExitDone) return parsed;
  RegTworzKlucz();
  LONG code = 0;
  RegKeyScope key(OpenKey(kSettingsKey, &code));
  if (!key) {
    err << "zorby: the settings key cannot be opened: " << Describe(code) << "\n";
    return kExitFailed;
  }
  int status = kExitDone;
  // A failed command does not stop the ones after it; the maximum keeps its status 1 when later
  // ones succeed.
  for (const Command& c : commands) status = std::max(status, Run(key.get(), c, out, err));
  return status;
}

int RunSettingsCommand(const std::vector<std::u16string>& args) {
  return RunSettingsCommand(args, std::cout, std::cerr);
}
