// What a big channel costs the user list: adding a nick with the re-sort the
// list does after every add, finding one, and repainting the visible rows.
#include <string>
#include <vector>

#include "backend/headless/headless_backend.h"
#include "bench.h"
#include "platform/commctrl.h"
#include "platform/textcase.h"

using namespace platform;

namespace {

// Both parameters are the items' lParam values, which must point to live strings; the insert loop
// below sets them to elements of keys.
int CompareKeys(LPARAM a, LPARAM b, LPARAM) {
  return CompareNoCase(*reinterpret_cast<const std::u16string*>(a),
                       *reinterpret_cast<const std::u16string*>(b));
}

}  // namespace

ZORBY_BENCH(user_list) {
  InstallHeadlessBackend();
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"BenchHost";
  RegisterClass(&wc);
  HWND host = CreateWindowEx(0, u"BenchHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                             nullptr, nullptr);
  HWND list = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTVIEW, u"lista",
                             WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, 180, 17, 60, 280, host,
                             nullptr, nullptr, nullptr);
  // A report-style list shows its items in columns, so one must exist before the nicks go in.
  LVCOLUMN col;
  col.mask = LVCF_WIDTH;
  col.cx = 60;
  ListView_InsertColumn(list, 0, &col);
  constexpr int kNicks = 1000;
  // The list items keep pointers into this vector, so it must not change or go away while the list
  // can still sort; ResetWindowSystem runs before it is destroyed.
  std::vector<std::u16string> keys;
  keys.reserve(kNicks);
  // Nick 27 is "nickhb7". The pattern repeats after 130 nicks, so the 1000 entries hold only 130
  // different names and the sort meets many equal keys.
  for (int i = 0; i < kNicks; ++i)
    keys.push_back(u"nick" + std::u16string(1, u'a' + (i * 7) % 26) + std::u16string(1, u'a' + i % 26) +
                   std::u16string(1, u'0' + i % 10));
  // The mean covers a list growing from empty to 1000 nicks; it is not the cost of one add at full
  // size.
  const double addSeconds = bench::Seconds([&] {
    for (int i = 0; i < kNicks; ++i) {
      LVITEM item;
      item.mask = LVIF_TEXT | LVIF_PARAM;
      // Index i equals the current count, so each nick goes in at the end and the sort then moves
      // it to its place.
      item.iItem = i;
      item.pszText = keys[static_cast<std::size_t>(i)].data();
      item.lParam = reinterpret_cast<LPARAM>(&keys[static_cast<std::size_t>(i)]);
      ListView_InsertItem(list, &item);
      ListView_SortItems(list, CompareKeys, 0);
    }
  });
  out.push_back({"add one nick and re-sort, 1000-nick list (mean)", addSeconds * 1e6 / kNicks, "us"});
  LVFINDINFO find;
  find.flags = LVFI_STRING;
  // The last key is "nickzl9", which sorts behind all the others, so a search from the top has
  // nearly the whole list to pass.
  find.psz = keys.back().c_str();
  const double findSeconds = bench::Seconds([&] {
    for (int i = 0; i < 200; ++i) ListView_FindItem(list, -1, &find);
  });
  out.push_back({"find a nick by text in 1000", findSeconds * 1e6 / 200, "us"});
  const double paintSeconds = bench::Seconds([&] {
    for (int i = 0; i < 200; ++i) {
      InvalidateRect(list, nullptr, TRUE);
      // UpdateWindow paints at once; without it the 200 invalidations would merge into a single
      // later repaint.
      UpdateWindow(list);
    }
  });
  out.push_back({"repaint the visible rows of a 1000-nick list", paintSeconds * 1e6 / 200, "us"});
  ResetWindowSystem();
}
