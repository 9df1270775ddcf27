// Copying a selection: from its start through as many newer lines as the
// count needs, one line break between lines.
#include <algorithm>
#include <string>

#include "base/diag_log.h"
#include "platform/clipboard.h"
#include "scrollback/color_edit_state.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"KopiujDoSchowka";
// LF: the clipboard hands the text on as UTF-8 to Linux programs, which
// expect lines ending in LF alone.
constexpr char16_t kLineBreak = u'\n';

// The count is of selected characters only; the breaks come on top. Breaks
// are written just before the next text taken, so none leads or trails: a
// selection starting or ending at a line's end carries no break there.
std::u16string SelectedText(const LineNode* line, int start, int count) {
  std::u16string out;
  if (count <= 0) return out;
  const std::size_t wanted = static_cast<std::size_t>(count);
  std::size_t taken = 0;
  std::size_t breaks = 0;  // lines passed since the last text taken
  std::size_t from = static_cast<std::size_t>(std::max(start, 0));
  for (; line && taken < wanted; line = line->next, from = 0) {
    if (from < line->text.size()) {
      const std::size_t take = std::min(line->text.size() - from, wanted - taken);
      out.append(breaks, kLineBreak);
      breaks = 0;
      line->text.AppendTo(out, from, take);
      taken += take;
    }
    if (taken > 0) ++breaks;
  }
  return out;
}

}  // namespace

int KopiujDoSchowka(const LineNode* line, int start, int count) {
  std::u16string text = SelectedText(line, start, count);
  if (!OpenClipboard(nullptr)) {
    LogError(u"OpenClipboard", kCaller);
    return 1;
  }
  if (!EmptyClipboard()) LogError(u"EmptyClipboard", kCaller);
  if (!SetClipboardData(CF_UNICODETEXT, std::move(text))) LogError(u"SetClipboardData", kCaller);
  if (!CloseClipboard()) LogError(u"CloseClipboard", kCaller);
  return 1;
}
