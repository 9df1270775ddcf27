// Every shown line: the stamp, the destination tab, the chat log, the view,
// and the new-text mark of a tab that is not being shown.
#include "display/pipeline.h"

#include <string>

#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/textconv.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "base/diag_log.h"
#include "storage/config.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"RIDodajLinie";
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
    LogError(u"InvalidateRect", kCaller);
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
