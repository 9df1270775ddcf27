// Parsing the text of "servers.txt".
#include <array>
#include <string>

#include "base/diag_log.h"
#include "platform/error.h"
#include "platform/textconv.h"
#include "storage/server_list.h"

using namespace platform;

namespace {

// Enough to tell what is wrong with a file without flooding the log.
constexpr int kReportedLines = 20;
// The fields of a line, in their order.
enum FieldIndex : std::size_t { kNetwork, kServer, kPorts, kPassword, kFields };
// Indexed by FieldIndex, like kFieldNames below: a new or moved field has to change in the enum
// and in both arrays.
constexpr std::array<std::size_t, kFields> kCapacity = {kNetworkChars, kServerChars, kPortsChars,
                                                        kPasswordChars};
constexpr std::array<const char16_t*, kFields> kFieldNames = {u"network", u"server", u"ports", u"password"};

// Serves one text only: the line number and the report count run on from line to line, and Run
// moves the finished list out at its end.
class Parser {
 public:
  ServerList Run(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      const bool lineEnd = end != std::string_view::npos;
      // For a last line without LF, end becomes the text's size, so start = end + 1 lies past it
      // and the loop ends.
      if (!lineEnd) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Counted before empty lines are skipped, so that the numbers in the log match the lines of
      // the file.
      ++lineNumber_;
      if (!lineEnd && !line.empty()) Report(u"has no line end; read as it is");
      if (!line.empty()) ReadLine(line);
      start = end + 1;
    }
    if (reports_ > kReportedLines) {
      LogErrorCode(ERROR_INVALID_DATA,
                   u"servers.txt: " + Number(reports_ - kReportedLines) + u" more problems not listed",
                   u"SrvTworzListe");
    }
    return std::move(list_);
  }

 private:
  static std::u16string Number(int n) { return FromUtf8(std::to_string(n)); }

  void Report(std::u16string_view what) {
    // Counts on past the limit without logging: 23 problems give 20 entries, and Run then adds "3
    // more problems".
    if (++reports_ > kReportedLines) return;
    LogErrorCode(ERROR_INVALID_DATA, u"servers.txt line " + Number(lineNumber_) + u" " + std::u16string(what),
                 u"SrvTworzListe");
  }

  // Cut to the record's room, never inside a surrogate pair.
  std::u16string Field(std::string_view bytes, std::size_t index) {
    // Converted first, because the room is counted in UTF-16 units and not in bytes of the file.
    std::u16string text = FromUtf8(bytes);
    const std::size_t room = kCapacity[index];
    if (text.size() <= room) return text;
    std::size_t keep = room;
    // With room 63, a high surrogate at index 62 would lose its partner, so only 62 units are
    // kept.
    if (text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
    text.resize(keep);
    Report(std::u16string(kFieldNames[index]) + u" longer than " + Number(static_cast<int>(room)) +
           u" characters; cut");
    return text;
  }

  void ReadLine(std::string_view line) {
    std::array<std::string_view, kFields> parts;
    std::size_t found = 0;
    std::size_t start = 0;
    // Stops after three TABs, so the fourth part takes the whole rest of the line. "net TAB host
    // TAB 6667" ends with found at 2, "6667" as the ports and the password part empty.
    for (; found + 1 < kFields; ++found) {
      const std::size_t tab = line.find('\t', start);
      if (tab == std::string_view::npos) break;
      parts[found] = line.substr(start, tab - start);
      start = tab + 1;
    }
    parts[found] = line.substr(start);
    // found counts the TABs, so it is the index of the last field present.
    if (found < kPorts) {
      Report(u"lacks the TABs between network, server and ports; skipped");
      return;
    }
    if (found == kPorts) Report(u"has no password field; read as empty");
    if (parts[kPassword].find('\t') != std::string_view::npos)
      Report(u"has more than four fields; the rest is the password");
    ServerRecord r;
    r.network = Field(parts[kNetwork], kNetwork);
    r.server = Field(parts[kServer], kServer);
    r.ports = Field(parts[kPorts], kPorts);
    r.password = Field(parts[kPassword], kPassword);
    list_.push_back(std::move(r));
  }

  ServerList list_;
  int lineNumber_ = 0;
  int reports_ = 0;
};

}  // namespace

ServerList SrvTworzListe(std::string_view fileText) {
  // At most two bytes hold no server.
  if (fileText.size() <= 2) return {};
  return Parser().Run(fileText);
}
