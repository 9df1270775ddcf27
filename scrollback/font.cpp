// The view's font: the default face at a given cell height.
#include "base/diag_log.h"
#include "platform/gdi.h"
#include "scrollback/line_store.h"
#include "scrollback/view_font.h"

using namespace platform;

// Makes a font of a given height from an otherwise zeroed LOGFONT, and keeps one selected into a
// context for a scope. The constructor selects it; the destructor selects the earlier font back
// and then deletes it.
HFONT zmien_font(HDC hdc, int height) {
  TEXTMETRIC tm;
  if (!GetTextMetrics(hdc, &tm)) LogError(u"GetTextMetrics", u"zmien_font");
  LOGFONT lf{};
  lf.lfWeight = 0;
  lf.lfHeight = height;
  HFONT font = CreateFontIndirect(&lf);
  if (!font) LogError(u"CreateFontIndirect", u"zmien_font");
  return font;
}

ScopedViewFont::ScopedViewFont(HDC dc, std::u16string_view caller) : dc_(dc), caller_(caller) {
  font_ = zmien_font(dc, kScrollbackFontHeight);
  if (!font_) return;
  previous_ = SelectObject(dc, font_);
  if (!previous_) LogError(u"SelectObject", caller_);
}

ScopedViewFont::~ScopedViewFont() {
  if (!font_) return;
  // Selecting another font comes before DeleteObject, because GDI must not delete a font still
  // selected into a context.
  if (previous_ && !SelectObject(dc_, previous_)) LogError(u"SelectObject2", caller_);
  if (!previous_) SelectObject(dc_, GetStockFont(SYSTEM_FONT));
  if (!DeleteObject(font_)) LogError(u"DeleteObject", caller_);
}
