// The earlier lines of a conversation, read back from its chat log: the
// newest log day of the name, its last 64 KiB at most.
#include "display/earlier_lines.h"

#include <algorithm>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "display/log_names.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/textcase.h"
#include "platform/textconv.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "storage/config.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"PokazWczesniejszeLinie";
constexpr DWORD kLogPathBytes = 250;
// ".YYYY-MM-DD.txt" after the safe name.
constexpr std::size_t kDateChars = 10;
constexpr std::size_t kDateTail = kDateChars + 5;

bool IsControl(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsDate(std::u16string_view d) {
  if (d.size() != kDateChars) return false;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? d[i] != u'-' : (d[i] < u'0' || d[i] > u'9')) return false;
  }
  return true;
}

struct LogDay {
  std::u16string date;  // "" when there is none
  std::u16string file;  // as the folder spells it
};

// The newest of name's logs in the folder.
LogDay NewestLog(const std::u16string& folder, std::u16string_view name) {
  WIN32_FIND_DATA found;
  const std::u16string pattern = folder + u"*.txt";
  HANDLE search = FindFirstFile(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    // No log at all is the usual case, not a failure.
    if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_NO_MORE_FILES &&
        GetLastError() != ERROR_PATH_NOT_FOUND)
      LogError(u"FindFirstFile", kCaller);
    return {};
  }
  LogDay newest;
  do {
    const std::u16string_view file(found.cFileName);
    if (file.size() <= kDateTail || file[file.size() - kDateTail] != u'.') continue;
    const std::u16string_view date = file.substr(file.size() - kDateTail + 1, kDateChars);
    if (!IsDate(date) || date <= std::u16string_view(newest.date)) continue;
    // Names differ in letter case only where the server's spelling did.
    if (CompareNoCase(LogFileName(name, date), file) == 0)
      newest = LogDay{std::u16string(date), std::u16string(file)};
  } while (FindNextFile(search, &found));
  if (!FindClose(search)) LogError(u"FindClose", kCaller);
  return newest;
}

// The file's last kEarlierBytesMax bytes; cut when more came before them.
bool ReadLogTail(const std::u16string& path, std::string& bytes, bool& cut) {
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    LogError(u"CreateFile", kCaller);
    return false;
  }
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  bool ok = true;
  if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
    LogError(u"GetFileSize", kCaller);
    ok = false;
  }
  const unsigned long long size = (static_cast<unsigned long long>(high) << 32) | low;
  const unsigned long long start = size > kEarlierBytesMax ? size - kEarlierBytesMax : 0;
  cut = start > 0;
  if (ok && cut) {
    LONG startHigh = static_cast<LONG>(start >> 32);
    if (SetFilePointer(file, static_cast<LONG>(start & 0xFFFFFFFFu), &startHigh, FILE_BEGIN) ==
            INVALID_SET_FILE_POINTER &&
        GetLastError() != ERROR_SUCCESS) {
      LogError(u"SetFilePointer", kCaller);
      ok = false;
    }
  }
  if (ok) {
    bytes.resize(kEarlierBytesMax);
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
      LogError(u"ReadFile", kCaller);
      ok = false;
    }
    bytes.resize(ok ? read : 0);
  }
  if (!CloseHandle(file)) LogError(u"CloseHandle", kCaller);
  return ok;
}

DWORD LinesWanted() {
  const DWORD value = RegCzytajLONG(u"backlog");
  if (value == 0xFFFFFFFF) return kEarlierLinesDefault;  // no value
  return std::min(value, kEarlierLinesMax);
}

}  // namespace

std::vector<std::u16string> LastLogLines(std::string_view bytes, bool cut, std::size_t count) {
  if (count == 0 || bytes.find('\0') != std::string_view::npos) return {};
  if (cut) {
    // The window's first line began before it.
    const std::size_t lf = bytes.find('\n');
    bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
  }
  // A character cut at the end stays pending, as a receive would keep it.
  Utf8StreamDecoder decoder;
  const std::u16string text = decoder.Feed(bytes);
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    if (line.empty()) continue;
    if (line.size() > kEarlierLineChars) {
      std::size_t keep = kEarlierLineChars;
      if (line[keep - 1] >= 0xD800 && line[keep - 1] <= 0xDBFF) --keep;
      line.resize(keep);
    }
    for (char16_t& c : line) {
      if (IsControl(c)) c = u'\uFFFD';
    }
    lines.push_back(std::move(line));
  }
  if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
  return lines;
}

void PokazWczesniejszeLinie(HWND view, std::u16string_view name) {
  if (!view || name.empty()) return;
  // The pipeline's choice of log switch.
  const DWORD logging = name[0] == u'#' ? RegCzytajLONG(u"logchan") : RegCzytajLONG(u"logpriv");
  if (logging != 1) return;
  const DWORD wanted = LinesWanted();
  if (wanted == 0) return;
  std::u16string folder;
  RegCzytajMsg(u"logpath", folder, kLogPathBytes);
  const LogDay day = NewestLog(folder, name);
  if (day.date.empty()) return;
  std::string bytes;
  bool cut = false;
  if (!ReadLogTail(folder + day.file, bytes, cut)) return;
  const std::vector<std::u16string> lines = LastLogLines(bytes, cut, wanted);
  if (lines.empty()) return;
  const COLORREF info = SlotColour(COL_INFO);
  const std::u16string heading = u"*** Earlier lines from " + day.date;
  // Straight to the view: these lines are in the log already.
  SendMessage(view, UM_ADDLINE, static_cast<WPARAM>(info), reinterpret_cast<LPARAM>(heading.c_str()));
  for (const std::u16string& line : lines)
    SendMessage(view, UM_ADDLINE, static_cast<WPARAM>(info), reinterpret_cast<LPARAM>(line.c_str()));
}
