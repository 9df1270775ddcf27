// The received text cut into lines, each line split into the four tokens of
// the current message and dispatched.
//
// Over-long lines: the receive buffer holds at most kMaxLineChars characters
// of an unfinished line. A line longer than that (complete or not) is
// dispatched once, cut to its first kMaxLineChars characters, and the rest of
// it is dropped up to its LF. Its tail is never read as a line of its own, so
// text inside a long message cannot pose as a command, and the framing picks
// up again at the next line. Nothing already shown is lost.
#include "protocol/framing.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/app_state.h"
#include "base/capability_state.h"
#include "base/message_time.h"
#include "protocol/message.h"
#include "protocol/tags.h"

using namespace platform;

namespace {

bool g_inFraming = false;  // a modal dialog inside a handler must not re-enter
MessageTags g_tags;
std::u16string g_line;

void Dispatch(HWND hwndTab, HWND hwndText, HWND hwndEdit, int socket, std::u16string line) {
  obetnij_spacje(line);
  const bool tagged = !line.empty() && line[0] == u'@';
  g_line.assign(SplitTags(line, g_tags));
  // A line of tags alone carries no message.
  if (tagged && g_line.empty()) return;
  SYSTEMTIME sent;
  const std::u16string* time = tagged && CapEnabled(u"server-time") ? FindTag(g_tags, u"time") : nullptr;
  std::optional<MessageTimeScope> stamped;
  if (time && ServerTimeToLocal(*time, sent)) stamped.emplace(sent);
  const int count = tworz_odpowiedz(g_line);
  obsluz_odpowiedz(hwndTab, hwndText, hwndEdit, socket, count);
  usun_odpowiedz(count);
  g_tags.clear();
  g_line.clear();
}

}  // namespace

void ResetFraming() {
  App().receiveSkipsLine = false;
}

int przetwarzaj(HWND hwndTab, HWND hwndText, HWND hwndEdit, int socket, std::u16string& buffer) {
  if (g_inFraming) return buffer.empty() ? 1 : 0;
  if (buffer.empty()) return 1;
  g_inFraming = true;
  bool& skipToLineEnd = App().receiveSkipsLine;
  std::size_t start = 0;
  if (skipToLineEnd) {
    const std::size_t lf = buffer.find(u'\n');
    start = lf == std::u16string::npos ? buffer.size() : lf + 1;
    skipToLineEnd = lf == std::u16string::npos;
  }
  while (start < buffer.size()) {
    const std::size_t lf = buffer.find(u'\n', start);
    if (lf == std::u16string::npos) break;
    std::size_t end = lf;
    if (end > start && buffer[end - 1] == u'\r') --end;
    const std::size_t length = std::min(end - start, kMaxLineChars);
    std::u16string line = buffer.substr(start, length);
    start = lf + 1;
    Dispatch(hwndTab, hwndText, hwndEdit, socket, std::move(line));
  }
  buffer.erase(0, start);
  if (buffer.size() > kMaxLineChars) {
    // No LF within the buffer's room: the head now, the rest skipped.
    std::u16string head = buffer.substr(0, kMaxLineChars);
    buffer.clear();
    skipToLineEnd = true;
    Dispatch(hwndTab, hwndText, hwndEdit, socket, std::move(head));
  }
  g_inFraming = false;
  return buffer.empty() ? 1 : 0;
}

// The current message: one line split into prefix-or-command,
// command-or-parameter, parameter and the rest, exactly the four-field shape
// the handlers are written for. It lives while one line is dispatched.
namespace {
CurrentMessage g_current;
}

CurrentMessage& Current() {
  return g_current;
}

int tworz_odpowiedz(std::u16string_view line) {
  usun_odpowiedz(g_current.count);
  const size_t length = line.size();
  if (length == 0) return 0;
  size_t consumed = 0;
  int count = 0;
  while (count < kMaxTokens) {
    if (consumed < length && line[consumed] == u':') ++consumed;  // one colon per token
    size_t tokenLength = length - consumed;
    // Slots before kRest end at a blank; kRest keeps the rest of the line.
    if (count < kRest) {
      size_t blank = line.find(u' ', consumed);
      if (blank != std::u16string_view::npos) tokenLength = blank - consumed;
    }
    g_current.tokens[count].assign(line.substr(consumed, tokenLength));
    ++count;
    consumed += tokenLength + 1;
    if (consumed >= length) break;
  }
  g_current.count = count;
  return count;
}

std::u16string_view CurrentLine() {
  return g_line;
}

std::u16string_view pobierz_token(int n) {
  // A token the message lacks reads as empty text.
  if (n < 0 || n >= g_current.count) return {};
  return g_current.tokens[n];
}

void usun_odpowiedz(int /*count*/) {
  for (auto& token : g_current.tokens) token.clear();
  g_current.count = 0;
}
