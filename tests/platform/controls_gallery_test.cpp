// A screenshot of the basic controls, as they look at 240 pixels, written to
// docs/gallery-basic.png.
#include <string>

#include "controls_fixture.h"
#include "doc_shot.h"
#include "services/png_writer.h"

namespace ctltest {
namespace {

// Lays out a screenful of basic controls, puts some of them into states such as pressed, disabled,
// checked or dropped down, and saves the result as a picture. States are set by messages rather
// than input, so no stylus or key events are needed. The presented screen is then written as a PNG
// and read back to prove that the file holds the same pixels.
class Gallery : public ControlTest {};

TEST_F(Gallery, BasicControlsScreenshot) {
  // Labels and check boxes on the white window, as a handheld dialog shows them.
  Log().colors = [](UINT msg, HDC hdc, HWND) -> std::optional<LRESULT> {
    // Other colour requests get nullopt and so keep the default handling.
    if (msg != WM_CTLCOLORSTATIC) return std::nullopt;
    // The text background and the returned brush must match, or the letters would stand on boxes
    // of another colour.
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  };
  Make(WC_STATIC, SS_LEFT, 1, 6, 4, 228, 16, u"Basic controls at 240 px");
  Make(WC_BUTTON, BS_GROUPBOX, 2, 4, 22, 232, 84, u"Server");
  Make(WC_STATIC, SS_RIGHT, 3, 10, 42, 60, 16, u"Network:");
  HWND net = Make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT, 4, 76, 40, 150, 120);
  for (auto t : {u"Libera", u"OFTC", u"EFnet"})
    SendMessage(net, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  // CBS_SORT orders the entries EFnet, Libera, OFTC whatever order they were added in, so index 1
  // is Libera.
  SendMessage(net, CB_SETCURSEL, 1, 0);
  Make(WC_BUTTON, BS_DEFPUSHBUTTON, 5, 10, 72, 60, 22, u"Add");
  HWND pressed = Make(WC_BUTTON, BS_PUSHBUTTON, 6, 80, 72, 60, 22, u"Edit");
  // Draws the button as held down without any stylus press.
  SendMessage(pressed, BM_SETSTATE, TRUE, 0);
  HWND off = Make(WC_BUTTON, BS_PUSHBUTTON, 7, 150, 72, 70, 22, u"Delete");
  EnableWindow(off, FALSE);

  Make(WC_STATIC, SS_LEFT, 8, 6, 112, 70, 16, u"Nick Name");
  HWND nick = Make(WC_EDIT, WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL, 9, 80, 110, 150, 20, u"zorby_user");
  Make(WC_STATIC, SS_LEFT, 10, 6, 136, 70, 16, u"Password");
  Make(WC_EDIT, WS_BORDER | ES_PASSWORD, 11, 80, 134, 150, 20, u"secret");
  HWND c1 = Make(WC_BUTTON, BS_AUTOCHECKBOX, 12, 6, 160, 110, 18, u"Reconnect");
  SendMessage(c1, BM_SETCHECK, BST_CHECKED, 0);
  Make(WC_BUTTON, BS_AUTOCHECKBOX, 13, 120, 160, 110, 18, u"Skip MOTD");

  HWND list = Make(WC_LISTBOX, WS_BORDER | LBS_NOTIFY, 14, 6, 184, 100, 82);
  for (auto t : {u"#zorby", u"#linux", u"#debian", u"#ircnet", u"#help", u"#more"}) {
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  }
  SendMessage(list, LB_SETCURSEL, 1, 0);
  Make(WC_STATIC, SS_CENTER, 15, 112, 186, 122, 32, u"Centred label that wraps");

  // For a combo box the height includes the dropped list, so 140 is not the height of the closed
  // field.
  HWND input = Make(WC_COMBOBOX, WS_BORDER | CBS_DROPDOWN | CBS_AUTOHSCROLL, 106, 0, 300, 220, 140);
  for (auto t : {u"/join #zorby", u"hello all", u"/whois someone"}) {
    SendMessage(input, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  }
  SetFocus(nick);
  // Selects "zorby", the first five characters, so the picture shows a partial selection.
  SendMessage(nick, EM_SETSEL, 0, 5);
  SendMessage(input, CB_SHOWDROPDOWN, TRUE, 0);

  // Copied, so the comparison at the end uses the very picture that was written.
  const Surface shot = Screen();
  ASSERT_EQ(shot.width, 240);
  const std::string path = DocShotPath("gallery-basic.png");
  ASSERT_TRUE(WritePng(shot, path));
  Surface back;
  ASSERT_TRUE(ReadPng(path, back));
  // PNG is lossless, so the pixels have to match exactly.
  EXPECT_EQ(back.pixels, shot.pixels);
}

}  // namespace
}  // namespace ctltest
