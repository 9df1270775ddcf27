// A bounded scrollback: beyond "maxlines" the oldest lines leave the view
// (the chat log keeps them). They go in batches, so that a line costs O(1)
// amortised, and the view keeps showing the text it showed: the position,
// the selection's start and the cached heights move with the drop.
#include <algorithm>

#include "base/settings_key.h"
#include "platform/window.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/view_font.h"
#include "storage/config.h"

using namespace platform;

namespace {

constexpr std::size_t kLinesKeptDefault = 20000;

// 0: every line kept.
std::size_t LinesKept() {
  const DWORD value = RegCzytajLONG(u"maxlines");
  if (value == kMissingNumber) return kLinesKeptDefault;  // no value
  return value;
}

// The selection starts on a line about to go: what of it lay on the dropped
// lines goes too, and it starts at the first line kept. Its count and start
// are the drag's, so they change only for the view that has the stylus.
void CutSelection(HWND hwnd, ColorEditState& st, std::size_t count) {
  LineNode* firstKept = st.lines.At(count);
  if (!st.selLine || st.selLine->index >= firstKept->index) return;
  ColorEditShared& drag = ColorEditGlobals();
  if (GetCapture() == hwnd && drag.selLength > 0) {
    std::size_t gone = 0;
    std::size_t from = static_cast<std::size_t>(std::max(drag.selStart, 0));
    for (const LineNode* line = st.selLine; line != firstKept; line = line->next, from = 0)
      gone += line->text.size() - std::min(from, line->text.size());
    const std::size_t length = static_cast<std::size_t>(drag.selLength);
    drag.selLength = gone >= length ? 0 : static_cast<int>(length - gone);
    drag.selStart = 0;
  }
  st.selLine = firstKept;
}

}  // namespace

void ColorEdit_TrimLines(HWND hwnd, ColorEditState& st, std::u16string_view caller) {
  const std::size_t kept = LinesKept();
  const std::size_t held = st.lines.Held();
  if (kept == 0 || held <= kept + kept / 16) return;
  const std::size_t count = held - kept;
  const RECT text = ColorEdit_TextRect(hwnd, st, caller);
  std::int64_t height = 0;
  {
    ScopedViewFont font(st.backDC, caller);
    height = ColorEdit_OldestHeight(st.backDC, text, st.lines, st.layout, count);
  }
  CutSelection(hwnd, st, count);
  ColorEdit_DropOldest(st.lines, count);
  ColorEdit_DropLayout(st.layout, count);
  Find_DropLines(st.find, st.lines.head->index);
  // The same rows stay at the top, unless they were among those dropped.
  st.pos = static_cast<int>(std::max<std::int64_t>(st.pos - height, 0));
  st.total = static_cast<int>(std::max<std::int64_t>(st.total - height, 0));
}
