// The splash screen and About box (dialog 125): the picture with two lines
// of text; a tap anywhere closes it.
#include <iterator>
#include <string_view>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "core/main_window.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/scopes.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "scrollback/line_store.h"

using namespace platform;

namespace {

// These values serve DrawLines alone; the colour is white, with all three channels of the COLORREF
// full, so its blue-green-red byte order makes no difference.
constexpr int kSplashFontHeight = 12;
constexpr COLORREF kSplashText = 0xFFFFFF;
constexpr char16_t kProductLine[] = u"Larkspire Zorby version 1.0";
constexpr char16_t kPrompt[] = u"Tap logo to continue...";

// Sets both position and size, from WM_INITDIALOG and again before each paint. The dialog's parent
// stands in for the main window while App().hwndMain is still null. The caller text only names the
// message in the log.
void PlaceSplash(HWND dialog, const char16_t* caller) {
  RECT main{};
  if (!GetWindowRect(App().hwndMain ? App().hwndMain : GetParent(dialog), &main))
    LogError(u"GetWindowRect", caller);
  const int x = (main.right - kSplashWidth) / 2;
  const int y = (main.bottom - kSplashHeight) / 2 + 22;
  // FALSE keeps the move from asking for a repaint, which matters because PaintSplash calls this
  // while handling WM_PAINT.
  if (!MoveWindow(dialog, x, y, kSplashWidth, kSplashHeight, FALSE)) LogError(u"MoveWindow", caller);
}

// Goes through a memory DC, since BitBlt copies from a DC and not from a bitmap handle. Without
// that DC the picture is skipped and the text is still drawn; a picture that fails to load is
// logged and passed over in the same way.
void DrawPicture(HDC dc, const RECT& client, const char16_t* caller) {
  HDC scratch = CreateCompatibleDC(dc);
  if (!scratch) {
    LogError(u"CreateCompatibleDC", caller);
    return;
  }
  HBITMAP picture = LoadBitmap(App().instance, IDB_SPLASH);
  if (!picture) LogError(u"LoadBitmap", caller);
  {
    // The inner block ends the selection before DeleteObject below: GDI does not delete a bitmap
    // that is still selected into a DC.
    SelectedObjectScope selected(scratch, picture, {LogError, u"SelectObject2", caller});
    if (picture && !selected) LogError(u"SelectObject", caller);
    // Copied pixel for pixel from the picture's top left corner, without scaling to the client
    // area.
    if (picture && !BitBlt(dc, 0, 0, client.right, client.bottom, scratch, 0, 0, SRCCOPY))
      LogError(u"BitBlt", caller);
  }
  if (picture && !DeleteObject(picture)) LogError(u"DeleteObject", caller);
  if (!DeleteDC(scratch)) LogError(u"DeleteDC", caller);
}

// Runs after DrawPicture, so the text lands on top of the picture. The font is made for this one
// paint and deleted once the block has put the old one back.
void DrawLines(HDC dc, const RECT& client, const char16_t* caller) {
  HFONT font = zmien_font(dc, kSplashFontHeight);
  {
    SelectedObjectScope selected(dc, font, {LogError, u"SelectObject4", caller});
    if (font && !selected) LogError(u"SelectObject3", caller);
    SetTextColor(dc, kSplashText);
    // Without this the letters would be drawn on filled boxes that hide the picture.
    SetBkMode(dc, TRANSPARENT);
    int pair[2] = {0, 0};
    // std::size of the array counts the closing zero, so one is taken off: the product line is 28
    // units long as an array and 27 as text.
    DrawText2(dc, std::u16string_view(kProductLine), static_cast<int>(std::size(kProductLine)) - 1, 5, 100,
              client.right, client.bottom, pair, DT2_DRAW);
    DrawText2(dc, std::u16string_view(kPrompt), static_cast<int>(std::size(kPrompt)) - 1, 5, 130,
              client.right, client.bottom, pair, DT2_DRAW);
  }
  if (font && !DeleteObject(font)) LogError(u"DeleteObject2", caller);
}

void PaintSplash(HWND dialog) {
  constexpr char16_t kCaller[] = u"SplashProc WM_PAINT";
  PlaceSplash(dialog, kCaller);
  // Comes after PlaceSplash, so the paint DC and the client size read below belong to the window
  // as finally placed.
  PaintScope paint(dialog);
  if (!paint.dc()) {
    LogError(u"BeginPaint", kCaller);
    return;
  }
  // Starts as zeros, so if the size cannot be read the copy in DrawPicture covers nothing.
  RECT client{};
  if (!GetClientRect(dialog, &client)) LogError(u"GetClientRect2", kCaller);
  DrawPicture(paint.dc(), client, kCaller);
  DrawLines(paint.dc(), client, kCaller);
}

}  // namespace

// 1 tells the dialog manager that the message is dealt with, 0 leaves it to the default handling.
INT_PTR SplashProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      PlaceSplash(dialog, u"SplashProc WM_INITDIALOG");
      return 1;
    case WM_PAINT:
      PaintSplash(dialog);
      return 1;
    case WM_LBUTTONDOWN:
      // The 1 given here ends the modal loop and becomes the result of DialogBox, and so of
      // RunSplash.
      if (!EndDialog(dialog, 1)) LogError(u"EndDialog", u"SplashProc WM_LBUTTONDOWN");
      return 1;
    default:
      return 0;
  }
}

// Modal: the call returns only after the dialog has closed.
INT_PTR RunSplash(HWND owner) {
  return DialogBox(App().instance, IDD_SPLASH, owner, SplashProc);
}
