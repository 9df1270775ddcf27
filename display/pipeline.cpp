// Every shown line: the stamp, the destination tab, the chat log, the view,
// and the new-text mark of a tab that is not being shown. The chat logs are
// one file per conversation and day, a record appended per line.
#include "display/pipeline.h"

#include <cstdio>
#include <string>

#include "base/diag_log.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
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

}  // namespace

int RIDodajLinie(HWND hwndTab, std::u16string_view target, std::u16string_view text, COLORREF colour) {
  std::u16string line = RegCzytajLONG(u"tstamps") != 0 ? CzasStempel() : std::u16string();
  line += text;
  const Destination d = ChooseDestination(hwndTab, target);
  if (RegCzytajLONG(d.logSwitch) == 1) loguj(d.logName, ToUtf8(line));
  if (d.view) {
    SendMessage(d.view, UM_ADDLINE, static_cast<WPARAM>(colour), reinterpret_cast<LPARAM>(line.c_str()));
  }
  MarkNewText(hwndTab, d.index, colour);
  return 1;
}

// --- The chat logs ---

namespace {

constexpr char16_t kLogCaller[] = u"loguj";
constexpr DWORD kLogPathBytes = 250;
constexpr char16_t kReplacement = u'_';

bool IsControl(char16_t c) {
  return c < 0x20 || c == 0x7F;
}
bool IsSeparator(char16_t c) {
  return c == u'/' || c == u'\\';
}

void WriteBytes(HANDLE file, std::string_view bytes, std::u16string_view tag) {
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    LogError(tag, kLogCaller);
}

}  // namespace

int loguj(std::u16string_view name, std::string_view text) {
  std::u16string folder;
  RegCzytajMsg(u"logpath", folder, kLogPathBytes);
  const std::u16string path = folder + SafeLogName(name) + u"." + pobierz_date() + u".txt";
  // Opened and closed again for every record; a failed step is reported and
  // the next ones are still tried.
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) LogError(u"CreateFile", kLogCaller);
  if (SetFilePointer(file, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER)
    LogError(u"SetFilePointer", kLogCaller);
  WriteBytes(file, text, u"WriteFile");
  WriteBytes(file, "\r\n", u"WriteFile2");
  if (!CloseHandle(file)) LogError(u"CloseHandle", kLogCaller);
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

std::u16string SafeLogName(std::u16string_view name) {
  if (name.empty()) return std::u16string(1, kReplacement);
  std::u16string safe;
  safe.reserve(name.size());
  for (char16_t c : name) {
    const bool dotAfterDot = c == u'.' && !safe.empty() && safe.back() == u'.';
    safe.push_back(IsControl(c) || IsSeparator(c) || dotAfterDot ? kReplacement : c);
  }
  // "." alone would name the folder itself.
  if (safe == u".") safe = std::u16string(1, kReplacement);
  return safe;
}
