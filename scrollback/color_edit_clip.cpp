// Copying a selection: from its start through as many newer lines as the
// count needs, joined without line breaks.
#include <algorithm>
#include <string>

#include "platform/clipboard.h"
#include "scrollback/color_edit_state.h"
#include "base/diag_log.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"KopiujDoSchowka";

std::u16string SelectedText(const LineNode* line, int start, int count) {
  std::u16string out;
  if (count <= 0) return out;
  out.reserve(static_cast<size_t>(count));
  std::size_t from = static_cast<std::size_t>(std::max(start, 0));
  for (; line && out.size() < static_cast<std::size_t>(count); line = line->next, from = 0) {
    if (from >= line->text.size()) continue;
    const std::size_t take = std::min(line->text.size() - from, static_cast<std::size_t>(count) - out.size());
    out.append(line->text, from, take);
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
