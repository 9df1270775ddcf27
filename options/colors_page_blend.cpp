// The blend track bar drawn over the dialog's texture: the texture behind
// each part is copied from the screen-sized bitmap at the control's screen
// place, so the bar sits on the same picture as the dialog.
#include "base/app_state.h"
#include "base/diag_log.h"
#include "options/colors_page_internal.h"
#include "platform/gdi.h"
#include "platform/trackbar.h"
#include "platform/window.h"

using namespace platform;

namespace {

// Answers the track bar's custom-draw notifications so that its parts appear on the dialog's
// texture. OpBlendRefresh first asks for a notification per part, then copies the texture behind
// that part and either lets the control draw on top or, for the thumb, draws it from bitmaps.
// LoadedBitmap holds a bitmap and its context for the length of one drawing.
constexpr char16_t kCaller[] = u"OpBlendRefresh";
constexpr int kTexture = 501;
constexpr int kThumbBase = 5201;
constexpr int kThumbPressed = 5213;
constexpr int kThumbNormal = 5214;
// Black and white serve as the colours TransparentBlt leaves out, black for the thumb's base and
// white for its face.
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kWhite = 0x00FFFFFF;

// A built-in bitmap selected into a context of its own for one drawing.
class LoadedBitmap {
 public:
  // Each failure is logged and leaves previous_ null, so dc() reports it; loadCall is just the
  // name used in the log.
  LoadedBitmap(int id, const char16_t* loadCall) {
    bitmap_ = LoadBitmap(App().instance, id);
    if (!bitmap_) {
      LogError(loadCall, kCaller);
      return;
    }
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) {
      LogError(u"CreateCompatibleDC", kCaller);
      return;
    }
    previous_ = SelectObject(dc_, bitmap_);
    if (!previous_) LogError(u"SelectObject", kCaller);
    BITMAP info;
    if (GetObject(bitmap_, sizeof info, &info)) {
      width_ = info.bmWidth;
      height_ = info.bmHeight;
    }
  }
  ~LoadedBitmap() {
    // The old bitmap goes back first, since a bitmap still selected into a context cannot be
    // deleted.
    if (dc_ && previous_) SelectObject(dc_, previous_);
    if (dc_ && !DeleteDC(dc_)) LogError(u"DeleteDC", kCaller);
    if (bitmap_ && !DeleteObject(bitmap_)) LogError(u"DeleteObject", kCaller);
  }
  // A copy would release the same handles a second time.
  LoadedBitmap(const LoadedBitmap&) = delete;
  LoadedBitmap& operator=(const LoadedBitmap&) = delete;

  HDC dc() const { return previous_ ? dc_ : nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HBITMAP previous_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// The texture behind r (client coordinates of the track bar).
void CopyTexture(HDC target, const POINT& screen, const RECT& r, const char16_t* call) {
  LoadedBitmap texture(kTexture, u"LoadBitmap");
  if (!texture.dc()) return;
  // The source place is the bar's screen position plus r: with the bar at x 100 and r.left 10,
  // copying starts at x 110 of the texture.
  if (!BitBlt(target, r.left, r.top, r.right - r.left, r.bottom - r.top, texture.dc(), screen.x + r.left,
              screen.y + r.top, SRCCOPY))
    LogError(call, kCaller);
}

// Lays two six-pixel strips of the base side by side, the first stretched to 7 and the second
// drawn 6 wide, 13 in all, then stretches the face over the whole thumb. Left-out pixels show what
// is already there, so the texture must be copied first.
void DrawThumb(HDC target, const RECT& r, bool pressed) {
  const int h = r.bottom - r.top;
  {
    LoadedBitmap base(kThumbBase, u"LoadBitmap2");
    if (base.dc()) {
      if (!TransparentBlt(target, r.left, r.top, 7, h, base.dc(), 0, 0, 6, base.height(), kBlack))
        LogError(u"TransparentBlt", kCaller);
      if (!TransparentBlt(target, r.left + 7, r.top, 6, h, base.dc(), 14, 0, 6, base.height(), kBlack))
        LogError(u"TransparentBlt2", kCaller);
    }
  }
  LoadedBitmap face(pressed ? kThumbPressed : kThumbNormal, u"LoadBitmap3");
  if (face.dc() && !TransparentBlt(target, r.left, r.top, r.right - r.left, h, face.dc(), 0, 0, face.width(),
                                   face.height(), kWhite))
    LogError(u"TransparentBlt3", kCaller);
}

}  // namespace

namespace colors_page {

LRESULT OpBlendRefresh(HWND, NMCUSTOMDRAW* draw) {
  // Without this answer the control would send no notifications for its single parts.
  if (draw->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw->dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  HWND track = draw->hdr.hwndFrom;
  RECT window{};
  if (!GetWindowRect(track, &window)) LogError(u"GetWindowRect", kCaller);
  // The bar is created without a border, so its window corner is also the origin of its client
  // coordinates.
  const POINT screen{window.left, window.top};
  switch (draw->dwItemSpec) {
    case TBCD_TICS: {
      RECT client{};
      GetClientRect(track, &client);
      // Covers the whole client area, and the control then draws its ticks over it.
      CopyTexture(draw->hdc, screen, client, u"BitBlt");
      return CDRF_DODEFAULT;
    }
    case TBCD_THUMB:
      CopyTexture(draw->hdc, screen, draw->rc, u"BitBlt2");
      DrawThumb(draw->hdc, draw->rc, (draw->uItemState & CDIS_SELECTED) != 0);
      // The thumb is finished, and default drawing would cover it.
      return CDRF_SKIPDEFAULT;
    case TBCD_CHANNEL: {
      RECT thumb{};
      SendMessage(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
      // As wide as the channel but as high as the thumb: a channel from 8 to 142 and a thumb from
      // 2 to 26 give a strip from (8, 2) to (142, 26).
      CopyTexture(draw->hdc, screen, RECT{draw->rc.left, thumb.top, draw->rc.right, thumb.bottom},
                  u"BitBlt3");
      return CDRF_DODEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

}  // namespace colors_page
