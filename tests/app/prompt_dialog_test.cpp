// The one-field prompt (template 116) laid out on the handheld screen, and a
// screenshot of it with an open pop-up menu: docs/gallery-dialog.png (written
// there with ZORBY_UPDATE_DOCS=1).
#include <gtest/gtest.h>

#include <string>

#include "backend/headless/headless_backend.h"
#include "doc_shot.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/src/services/png_writer.h"
#include "platform/window.h"
#include "resources/resources.h"

namespace {

using namespace platform;

// Creates the prompt from its template on a headless backend, checks each control's place against
// dialog units, and saves a picture of the prompt behind an open menu. The backend and the
// resources must be in place before any window is made, and the main window then serves as parent
// of the dialog and owner of the menu. The picture test feeds keys through an event source,
// because the menu runs its own loop and returns only after it is closed.
LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Fills in the texts and leaves everything else to the dialog manager. TRUE from WM_INITDIALOG
// lets it set the default focus, which the layout test checks.
INT_PTR QuietProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    SetWindowText(dlg, u"Join channel");
    SetDlgItemText(dlg, 5001, u"Enter channel to join:");
    SetDlgItemText(dlg, 5002, u"#zorby");
    return TRUE;
  }
  return FALSE;
}

class PromptDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = &InstallHeadlessBackend();
    RegisterBuiltInResources();
    WNDCLASS wc;
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = u"ZORBY";
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    ASSERT_NE(RegisterClass(&wc), 0);
    // The main window between the task bar and the menu bar.
    main_ = CreateWindowEx(0, u"ZORBY", u"Zorby", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                           nullptr);
    ASSERT_NE(main_, nullptr);
    PumpMessages();
  }
  void TearDown() override { ResetWindowSystem(); }

  HeadlessBackend* backend_ = nullptr;
  HWND main_ = nullptr;
};

// The dialog font's units, measured the way the handheld measures them.
SIZE SystemEightUnits() {
  LOGFONT lf;
  // A negative height asks for the character height, here 11 pixels, rather than the cell height.
  lf.lfHeight = -11;
  const std::u16string face = u"System";
  face.copy(lf.lfFaceName, face.size());
  HFONT font = CreateFontIndirect(&lf);
  HDC hdc = CreateCompatibleDC(nullptr);
  HFONT old = SelectObject(hdc, font);
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  // The font must be deselected before it is deleted, since GDI does not delete an object that is
  // still selected.
  SelectObject(hdc, old);
  DeleteDC(hdc);
  DeleteObject(font);
  return SIZE{tm.tmAveCharWidth, tm.tmHeight};
}

TEST_F(PromptDialog, Template116IsLaidOutInDialogUnitsOfSystemEight) {
  HWND dlg = CreateDialogParam(nullptr, IDD_PROMPT1, main_, &QuietProc, 40101);
  ASSERT_NE(dlg, nullptr);
  const SIZE u = SystemEightUnits();
  ASSERT_GT(u.cx, 0);
  // A horizontal unit is a quarter of the average width and a vertical one an eighth of the
  // height. Division truncates: with a width of 6, 15 units give 90 / 4 = 22 pixels.
  auto px = [&](int x) { return x * u.cx / 4; };
  auto py = [&](int y) { return y * u.cy / 8; };
  RECT d;
  GetWindowRect(dlg, &d);
  // The top adds the parent's 26 pixels, the template's 30 units and the caption height. The
  // parent starts at x 0, so the left edge is the template's units alone.
  EXPECT_EQ(d, (RECT{px(5), 26 + py(30) + kDialogCaptionHeight, px(5) + px(120),
                     26 + py(30) + kDialogCaptionHeight + py(55)}));
  struct Place {
    int id, x, y, cx, cy;
  };
  const Place places[] = {
      {5001, 10, 5, 100, 8}, {5002, 10, 15, 100, 12}, {IDOK, 15, 35, 40, 12}, {IDCANCEL, 65, 35, 40, 12}};
  for (const Place& p : places) {
    RECT r;
    ASSERT_TRUE(GetWindowRect(GetDlgItem(dlg, p.id), &r)) << p.id;
    OffsetRect(&r, -d.left, -d.top);
    // Position and size are converted separately and then added, because rounding the sum can
    // differ. With a height of 11, 15 and 12 units give 20 + 16 = 36 pixels, while 27 units at
    // once give 37.
    EXPECT_EQ(r, (RECT{px(p.x), py(p.y), px(p.x) + px(p.cx), py(p.y) + py(p.cy)})) << p.id;
  }
  char16_t cls[16];
  GetClassName(GetDlgItem(dlg, 5002), cls, 16);
  EXPECT_EQ(std::u16string(cls), u"edit");
  EXPECT_TRUE(GetWindowLong(GetDlgItem(dlg, 5002), GWL_STYLE) & ES_AUTOHSCROLL);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 5002)) << "the field takes the default focus";
  DestroyWindow(dlg);
}

TEST_F(PromptDialog, GalleryShowsThePromptAndAnOpenMenu) {
  HWND dlg = CreateDialogParam(nullptr, IDD_PROMPT1, main_, &QuietProc, 40101);
  ASSERT_NE(dlg, nullptr);
  ShowWindow(dlg, SW_SHOW);
  PumpMessages();
  HMENU menus = LoadMenu(nullptr, IDM_QUERY_MENU);
  HMENU query = GetSubMenu(menus, 0);
  EnableMenuItem(query, 40306, MF_BYCOMMAND | MF_GRAYED);  // "Unignore": not on the list
  Surface shot;
  // Open the query menu under the prompt, step into "Scroll", take the shot, leave.
  struct Look {
    HeadlessBackend* backend;
    Surface* shot;
    std::size_t step = 0;
  } look{backend_, &shot};
  backend_->SetEventSource([&look](InputEvent& e, int timeout) {
    // A poll with no timeout gets no event and leaves step alone, so it cannot use up a key.
    if (timeout == 0) return false;
    const UINT keys[] = {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT};
    e.kind = InputEvent::Kind::KeyDown;
    if (look.step < std::size(keys)) {
      e.vk = keys[look.step++];
      return true;
    }
    // True just once, on the first request after the seven keys, when step is 7. Later requests
    // only send Escape.
    if (look.step++ == std::size(keys)) {
      // Pending painting has to finish before the last presented frame is copied.
      PumpMessages();
      *look.shot = look.backend->LastPresented();
    }
    e.vk = VK_ESCAPE;  // twice: the sub-menu, then the menu
    return true;
  });
  // Blocks while the event source drives the menu. With TPM_RETURNCMD the result is the chosen
  // command, and 0 means the menu was left without a choice.
  const BOOL chosen = TrackPopupMenuEx(query, TPM_RETURNCMD, 40, 172, main_, nullptr);
  // The source refers to the local variable look, so it is removed before that goes out of scope.
  backend_->SetEventSource(nullptr);
  // Destroying the loaded menu also destroys its sub-menus, so query needs no call of its own.
  DestroyMenu(menus);
  EXPECT_EQ(chosen, 0);
  ASSERT_EQ(shot.width, 240);
  const std::string path = DocShotPath("gallery-dialog.png");
  ASSERT_TRUE(WritePng(shot, path));
  Surface back;
  ASSERT_TRUE(ReadPng(path, back));
  // Reading the file back and comparing pixels shows that the saved picture lost nothing.
  EXPECT_EQ(back.pixels, shot.pixels);
  DestroyWindow(dlg);
}

}  // namespace
