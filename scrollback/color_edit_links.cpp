// Taps on links: the character under the stylus found the way the lines are
// painted, then the link the finder sees there. Only a tap opens a link,
// never a line's arrival.
#include <string>

#include "base/diag_log.h"
#include "base/links.h"
#include "platform/process.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/view_font.h"
#include "scrollback/view_links.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"ColorEdit_TapLink";

struct Hit {
  const LineNode* node = nullptr;
  int index = -1;
};

// Walks the visible lines bottom-up as the painting does.
Hit CharacterAt(HWND view, ColorEditState& st, int x, int y) {
  const RECT text = ColorEdit_TextRect(view, st, kCaller);
  ScopedViewFont font(st.backDC, kCaller);
  const BottomLine bottom =
      ColorEdit_FindBottomLine(st.backDC, text, st.lines, st.pos + st.Height() - 1, st.total, st.layout);
  int e = text.bottom + bottom.overhang;
  for (const LineNode* node = bottom.node; node && node != st.lines.tail && e > 0; node = node->prev) {
    const int t = e - ColorEdit_LineHeight(st.layout, st.backDC, text, st.lines, *node);
    if (y >= t && y < e)
      return {node, LineCharAt(st.backDC, node->text, text.left, t, WrapWidth(text), x, y)};
    e = t;
  }
  return {};
}

void OpenAddress(const std::u16string& address) {
  PROCESS_INFORMATION info;
  if (!CreateProcess(u"iexplore", address.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                     &info))
    LogError(u"CreateProcess", kCaller);
}

}  // namespace

ViewLinks& ViewLinkProcs() {
  static ViewLinks procs;
  return procs;
}

bool ColorEdit_TapLink(HWND view, int x, int y) {
  ColorEditState* st = ColorEdit_State(view, kCaller);
  if (!st || st->lines.Empty()) return false;
  const Hit hit = CharacterAt(view, *st, x, y);
  if (!hit.node || hit.index < 0) return false;
  const std::u16string line = hit.node->text.str();
  const auto at = static_cast<std::size_t>(hit.index);
  for (const LinkSpan& link : FindLinks(line)) {
    if (at < link.start || at >= link.start + link.length) continue;
    const std::u16string target = LinkTarget(line, link);
    if (link.kind == LinkKind::Url) {
      OpenAddress(target);
    } else if (ViewJoinProc join = ViewLinkProcs().join) {
      join(view, target);
    }
    return true;
  }
  return false;
}
