// Every shown line: the stamp, the destination tab, the chat log, the view,
// and the new-text mark of a tab that is not being shown. The chat logs are
// one file per conversation and day, a record appended per line.
#include "display/pipeline.h"

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/irc_format.h"
#include "base/message_time.h"
#include "display/log_names.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/handle.h"
#include "platform/textconv.h"
#include "platform/timefn.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "storage/config.h"

using namespace platform;

// --- A line to its tab ---

namespace {

constexpr char16_t kLineCaller[] = u"RIDodajLinie";
// The status tab's caption as the log name reads it.
constexpr int kStatusNameBound = 12;

struct Destination {
  int index = 0;
  HWND view = nullptr;
  std::u16string logName;
  const char16_t* logSwitch = u"logstat";
};

Destination ChooseDestination(HWND hwndTab, std::u16string_view target) {
  Destination d;
  const int found = target.empty() ? -1 : znajdz_zakladke(hwndTab, target);
  HWND view = found > 0 ? pobierz_hwndtxtbiez(hwndTab, found) : nullptr;
  if (view) {
    d.index = found;
    d.view = view;
    d.logName = std::u16string(target);
    d.logSwitch = target[0] == u'#' ? u"logchan" : u"logpriv";
    return d;
  }
  // No name, or no tab of that name: the status tab.
  d.view = pobierz_hwndtxtbiez(hwndTab, 0);
  d.logName = pobierz_nazwe(hwndTab, 0, kStatusNameBound);
  return d;
}

// The caption takes the line's colour (grey for black) until the tab is shown.
void MarkNewText(HWND hwndTab, int index, COLORREF colour) {
  if (index == TabCtrl_GetCurSel(hwndTab)) return;
  TabInfo* info = pobierz_lparam(hwndTab, index);
  if (!info) return;
  const COLORREF mark = colour == 0 ? kGreyMark : colour;
  if (info->captionColour == mark) return;  // already drawn so
  info->captionColour = mark;
  RECT strip;
  if (!GetClientRect(hwndTab, &strip)) strip = RECT{};
  strip.bottom = kTabStripHeight;
  if (!InvalidateRect(hwndTab, IsRectEmpty(&strip) ? nullptr : &strip, TRUE))
    LogError(u"InvalidateRect", kLineCaller);
}

// A record is plain text: the formatting codes go, and every other control
// character, which a terminal showing the log would act on, reads U+FFFD.
std::u16string RecordText(std::u16string_view line) {
  std::u16string text = StripIrcFormatting(line);
  for (char16_t& c : text) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = u'\uFFFD';
  }
  return text;
}

// The (log name, reason) pairs the status tab has been told of.
std::set<std::pair<std::u16string, DWORD>>& ReportedLogFailures() {
  static std::set<std::pair<std::u16string, DWORD>> reported;
  return reported;
}

// Said once per log and reason; marked first, so that the line's own log
// failing the same way ends here.
void ReportLogFailure(HWND hwndTab, std::u16string_view name, DWORD code) {
  if (!ReportedLogFailures().emplace(std::u16string(name), code).second) return;
  const std::u16string text =
      u"*** Cannot write log for " + std::u16string(name) + u": " + GetErrorMessageText(code);
  RIDodajLinie(hwndTab, u"", text, SlotColour(COL_INFO));
}

}  // namespace

int RIDodajLinie(HWND hwndTab, std::u16string_view target, std::u16string_view text, COLORREF colour) {
  std::u16string line = RegCzytajLONG(u"tstamps") != 0 ? LineStamp() : std::u16string();
  line += text;
  // A missing value leaves the codes in for the view to draw.
  if (RegCzytajLONG(u"mirc_colors") == 0) line = StripIrcFormatting(line);
  const Destination d = ChooseDestination(hwndTab, target);
  DWORD logFailure = ERROR_SUCCESS;
  if (RegCzytajLONG(d.logSwitch) == 1) loguj(d.logName, ToUtf8(RecordText(line)), &logFailure);
  if (d.view) {
    SendMessage(d.view, UM_ADDLINE, static_cast<WPARAM>(colour), reinterpret_cast<LPARAM>(line.c_str()));
  }
  MarkNewText(hwndTab, d.index, colour);
  if (logFailure != ERROR_SUCCESS) ReportLogFailure(hwndTab, d.logName, logFailure);
  return 1;
}

void ForgetLogFailures() {
  ReportedLogFailures().clear();
}

// --- The chat logs ---

namespace {

constexpr char16_t kLogCaller[] = u"loguj";
constexpr DWORD kLogPathBytes = 250;

// The first failed step's code is what the record was lost to.
struct StepResult {
  DWORD first = ERROR_SUCCESS;
  void Failed(std::u16string_view tag) {
    const DWORD code = GetLastError();
    if (first == ERROR_SUCCESS) first = code != ERROR_SUCCESS ? code : ERROR_WRITE_FAULT;
    LogError(tag, kLogCaller);
  }
};

void WriteBytes(HANDLE file, std::string_view bytes, std::u16string_view tag, StepResult& result) {
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) result.Failed(tag);
}

}  // namespace

int loguj(std::u16string_view name, std::string_view text, DWORD* failure) {
  std::u16string folder;
  RegCzytajMsg(u"logpath", folder, kLogPathBytes);
  const std::u16string path = folder + LogFileName(name, pobierz_date());
  // Opened and closed again for every record; a failed step is reported and
  // the next ones are still tried.
  StepResult result;
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) result.Failed(u"CreateFile");
  if (SetFilePointer(file, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER)
    result.Failed(u"SetFilePointer");
  WriteBytes(file, text, u"WriteFile", result);
  WriteBytes(file, "\r\n", u"WriteFile2", result);
  // The record is written by now; a failed close loses nothing of it.
  if (!CloseHandle(file)) LogError(u"CloseHandle", kLogCaller);
  if (failure) *failure = result.first;
  return 1;
}

std::u16string pobierz_date() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%u-%02u-%02u", static_cast<unsigned>(now.wYear),
                static_cast<unsigned>(now.wMonth), static_cast<unsigned>(now.wDay));
  return std::u16string(text, text + std::char_traits<char>::length(text));
}
