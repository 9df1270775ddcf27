// Searching the held lines. The texts are read where they are packed, one
// byte or one UTF-16 unit per character, through a table of case-folded
// units: no copy of a line is made.
#include "scrollback/find.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/prompt_answers.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/textcase.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/view_font.h"

using namespace platform;

namespace {

using FoldTable = std::array<char16_t, 0x10000>;

// Both spellings of a letter fold to one unit, as the platform compares
// text without case: small(capital(c)).
const FoldTable& Folds() {
  static const std::unique_ptr<FoldTable> table = [] {
    auto t = std::make_unique<FoldTable>();
    for (unsigned c = 0; c < t->size(); ++c) (*t)[c] = ToLower16(ToUpper16(static_cast<char16_t>(c)));
    return t;
  }();
  return *table;
}

// The folded units that some one-byte character folds to.
const std::bitset<0x10000>& NarrowFolds() {
  static const std::bitset<0x10000> set = [] {
    std::bitset<0x10000> s;
    for (unsigned b = 0; b < 256; ++b) s.set(Folds()[b]);
    return s;
  }();
  return set;
}

// The folded text with what the scan of one-byte lines needs: the bytes that
// can begin a match, and whether any one-byte line can hold one at all (a
// folded unit no byte folds to can only be met in a wide line).
struct Needle {
  std::u16string_view folded;
  const FoldTable& fold = Folds();
  std::array<bool, 256> firstByte{};
  bool narrowPossible = true;

  explicit Needle(std::u16string_view f) : folded(f) {
    if (folded.empty()) return;
    for (unsigned b = 0; b < 256; ++b) firstByte[b] = fold[b] == folded[0];
    const std::bitset<0x10000>& narrow = NarrowFolds();
    for (char16_t c : folded) narrowPossible = narrowPossible && narrow.test(c);
  }
};

template <typename Unit, typename Emit>
void Scan(const Unit* p, std::size_t n, const Needle& needle, Emit&& emit) {
  const std::size_t m = needle.folded.size();
  const char16_t* f = needle.folded.data();
  const FoldTable& fold = needle.fold;
  std::size_t i = 0;
  const std::size_t last = n - m;  // n >= m here
  while (i <= last) {
    bool first;
    if constexpr (sizeof(Unit) == 1)
      first = needle.firstByte[p[i]];
    else
      first = fold[p[i]] == f[0];
    if (!first) {
      ++i;
      continue;
    }
    std::size_t j = 1;
    while (j < m && fold[p[i + j]] == f[j]) ++j;
    if (j == m) {
      emit(i);
      i += m;  // matches in one line do not overlap
    } else {
      ++i;
    }
  }
}

template <typename Emit>
void SearchLine(const LineText& text, const Needle& needle, Emit&& emit) {
  const std::size_t n = text.size();
  if (needle.folded.empty() || n < needle.folded.size()) return;
  if (const char16_t* wide = text.Wide()) {
    Scan(wide, n, needle, emit);
  } else if (needle.narrowPossible) {
    Scan(text.Narrow(), n, needle, emit);
  }
}

std::u16string Fold(std::u16string_view text) {
  const FoldTable& fold = Folds();
  std::u16string out(text);
  for (char16_t& c : out) c = fold[c];
  return out;
}

bool ByLine(const FindMatch& m, std::size_t line) {
  return m.line < line;
}

}  // namespace

void Find_InLine(const LineText& text, std::u16string_view folded, std::vector<std::size_t>& out) {
  const Needle needle(folded);
  SearchLine(text, needle, [&](std::size_t start) { out.push_back(start); });
}

std::size_t Find_Start(FindState& find, const LineList& lines, std::u16string_view text) {
  if (text.empty()) return 0;
  Find_Clear(find);
  find.folded = Fold(text);
  const Needle needle(find.folded);
  for (const LineNode* node = lines.head; node && node != lines.tail; node = node->next) {
    const std::size_t index = node->index;
    SearchLine(node->text, needle, [&](std::size_t start) { find.matches.push_back({index, start}); });
  }
  if (!find.matches.empty()) find.current = find.matches.size() - 1;
  return find.matches.size();
}

void Find_AddLine(FindState& find, const LineNode& line) {
  if (!find.Active()) return;
  const Needle needle(find.folded);
  const bool none = find.matches.empty();
  SearchLine(line.text, needle, [&](std::size_t start) { find.matches.push_back({line.index, start}); });
  // A search that found nothing yet gets its first match here.
  if (none && !find.matches.empty()) find.current = 0;
}

void Find_DropLines(FindState& find, std::size_t firstKept) {
  auto& ms = find.matches;
  const auto keep = std::lower_bound(ms.begin(), ms.end(), firstKept, ByLine);
  const std::size_t gone = static_cast<std::size_t>(keep - ms.begin());
  if (gone == 0) return;
  ms.erase(ms.begin(), keep);
  if (ms.empty())
    find.current = kNoMatch;
  else if (find.current != kNoMatch)
    find.current = find.current < gone ? 0 : find.current - gone;
}

bool Find_CanStep(const FindState& find, FindDirection direction) {
  if (!find.Current()) return false;
  return direction == FindDirection::Older ? find.current > 0 : find.current + 1 < find.matches.size();
}

bool Find_Step(FindState& find, FindDirection direction) {
  if (!Find_CanStep(find, direction)) return false;
  if (direction == FindDirection::Older)
    --find.current;
  else
    ++find.current;
  return true;
}

void Find_Clear(FindState& find) {
  find.folded.clear();
  find.matches.clear();
  find.current = kNoMatch;
}

// The view.

namespace {

constexpr char16_t kCaller[] = u"ColorEdit_Find";

// Content row of a held line's top edge.
std::int64_t LineTop(HDC dc, const RECT& text, ColorEditState& st, const LineNode& line) {
  if (ColorEdit_LayoutCacheOn()) {
    ColorEdit_SyncLayout(st.layout, st.lines, dc, WrapWidth(text));
    const std::int64_t delta = static_cast<std::int64_t>(st.total) - st.layout.tops.back();
    return st.layout.tops[st.lines.Position(line)] + delta;
  }
  std::int64_t top = st.total;
  for (const LineNode* node = st.lines.Newest(); node; node = node->prev) {
    top -= ColorEdit_LineHeight(st.layout, dc, text, st.lines, *node);
    if (node == &line) break;
  }
  return top;
}

// Scrolls so that the current match's rows are in sight, centred when
// they were not; a match already in sight leaves the view where it is.
void KeepInSight(HWND view, ColorEditState& st) {
  const FindMatch* match = st.find.Current();
  if (!match || match->line < st.lines.head->index) return;
  const LineNode& line = *st.lines.At(match->line - st.lines.head->index);
  const RECT text = ColorEdit_TextRect(view, st, kCaller);
  ScopedViewFont font(st.backDC, kCaller);
  const std::int64_t top = LineTop(st.backDC, text, st, line);
  const std::vector<LineCell> cells =
      LineRangeCells(st.backDC, line.text, match->start, st.find.Length(), text.left, 0, WrapWidth(text));
  if (cells.empty()) return;
  const std::int64_t first = top + cells.front().cell.top;
  const std::int64_t last = top + cells.back().cell.bottom;
  // Painting puts content row c at y = c - pos + 1 (the bottom row,
  // pos + height - 1, on the client's bottom edge).
  const int height = st.Height();
  if (first - st.pos + 1 >= 0 && last - st.pos + 1 <= height) return;
  std::int64_t pos = first + 1 - (height - (last - first)) / 2;
  pos = std::min<std::int64_t>(std::max<std::int64_t>(pos, 0), st.LastPos());
  st.pos = static_cast<int>(pos);
}

void Show(HWND view, ColorEditState& st) {
  KeepInSight(view, st);
  SendMessage(view, UM_REFRESH, 0, 0);
}

}  // namespace

std::size_t ColorEdit_Find(HWND view, std::u16string_view text) {
  ColorEditState* st = ColorEdit_State(view, kCaller);
  if (!st || text.empty()) return 0;
  ColorEdit_FlushPending(view, *st);
  const std::size_t found = Find_Start(st->find, st->lines, text);
  Show(view, *st);
  return found;
}

bool ColorEdit_FindStep(HWND view, FindDirection direction) {
  ColorEditState* st = ColorEdit_State(view, u"ColorEdit_FindStep");
  if (!st || !Find_Step(st->find, direction)) return false;
  Show(view, *st);
  return true;
}

bool ColorEdit_FindClear(HWND view) {
  ColorEditState* st = ColorEdit_State(view, u"ColorEdit_FindClear");
  if (!st || !st->find.Active()) return false;
  Find_Clear(st->find);
  SendMessage(view, UM_REFRESH, 0, 0);
  return true;
}

bool ColorEdit_FindItem(HWND view, HWND owner, int item) {
  switch (item) {
    case IDM_FIND: {
      const PromptDialogs& procs = PromptProcs();
      const INT_PTR result = DialogBoxParam(App().instance, IDD_PROMPT1, owner, procs.oneField, IDM_FIND);
      if (result == -1) LogError(u"DialogBoxParam", kCaller);
      if (result == IDOK) ColorEdit_Find(view, TakePromptAnswer());
      return true;
    }
    case IDM_FIND_NEXT:
      ColorEdit_FindStep(view, FindDirection::Older);
      return true;
    case IDM_FIND_PREVIOUS:
      ColorEdit_FindStep(view, FindDirection::Newer);
      return true;
    default:
      return false;
  }
}

void ColorEdit_PrepareFindItems(HWND view, HMENU dropDown) {
  const ColorEditState* st = ColorEdit_State(view, u"ColorEdit_PrepareFindItems");
  const FindState none;
  const FindState& find = st ? st->find : none;
  const struct {
    int id;
    FindDirection direction;
  } items[] = {{IDM_FIND_NEXT, FindDirection::Older}, {IDM_FIND_PREVIOUS, FindDirection::Newer}};
  for (const auto& i : items) {
    const UINT state = Find_CanStep(find, i.direction) ? MF_ENABLED : MF_GRAYED;
    // A menu without the item (a test's own) is left alone.
    EnableMenuItem(dropDown, static_cast<UINT>(i.id), MF_BYCOMMAND | state);
  }
}
