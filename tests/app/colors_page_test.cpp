// The "Colors" page of the real "Settings" dialog, opened from the main
// window and driven by taps: preview rows, swatches, the palette, "Default",
// "Bitmap", the blend label, and the page's settings loaded and saved.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow_fixture.h"
#include "doc_shot.h"
#include "options/options_dialog.h"
#include "options/options_ids.h"
#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/modal_script.h"
#include "platform/src/services/png_writer.h"
#include "platform/toolbar.h"
#include "platform/trackbar.h"
#include "support/list_view_points.h"

namespace {

using namespace platform;

// A COLORREF keeps red in its lowest byte.
constexpr COLORREF kRed = 0x000000FF;

COLORREF PixelOf(HWND w, int x, int y) {
  HDC dc = GetDC(w);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(w, dc);
  return c;
}

// Text beyond 99 characters is cut off. The zeroed buffer gives an empty string when the window
// has no text.
std::u16string TextOf(HWND w) {
  char16_t text[100] = {};
  GetWindowText(w, text, 100);
  return text;
}

POINT Centre(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Takes the scheme from the program itself, so the expectations below follow it instead of
// repeating its values.
ColourTable Defaults() {
  ColourTable t{};
  DomyslneKolory(t);
  return t;
}

// The tests queue steps with OnColorsPage, then call Open, and check afterwards what the steps
// recorded. The steps store values in locals captured by reference because the dialog and its
// controls are gone by the time the expectations run.
class ColorsPageTest : public MainWindowTest {
 protected:
  void TearDown() override {
    script.reset();
    MainWindowTest::TearDown();
  }

  // The active window changes when the picker opens over the Options dialog, so the same helpers
  // serve both.
  static HWND Dialog() { return GetActiveWindow(); }
  static HWND Item(int id) { return GetDlgItem(Dialog(), id); }
  static ColorsPageState& Page() { return Options().colors; }
  static HWND SwatchEdit(int id) { return GetDlgItem(Item(id), kComboEditId); }
  // Reads the colour as painted, a few pixels inside the swatch's edit control, and not the value
  // held in the page's state.
  static COLORREF SwatchColour(int id) { return PixelOf(SwatchEdit(id), 3, 3); }
  static bool PaletteShown() { return IsWindowVisible(Item(IDC_COLORS_PALETTE)) != FALSE; }

  // The script starts on the Colors page.
  modaltest::ModalScript& OnColorsPage() {
    // The steps must be queued before Open, as they run while the dialog is up. The tab's
    // rectangle is relative to the strip and is converted for the tap.
    script = std::make_unique<modaltest::ModalScript>(*backend);
    script->Install();
    script->Tap([] {
      RECT r{};
      HWND strip = Item(IDC_OPT_PAGES);
      TabCtrl_GetItemRect(strip, PAGE_COLORS, &r);
      POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ClientToScreen(strip, &p);
      return p;
    });
    return *script;
  }
  // Returns a function and not a point: the list does not exist when the test queues the step, so
  // its position is worked out when the step runs. The helpers below do the same.
  static std::function<POINT()> Row(int list, int row) {
    return [list, row] { return support::ListItemCentre(Item(list), row); };
  }
  static std::function<POINT()> Swatch(int id) {
    return [id] { return Centre(SwatchEdit(id)); };
  }
  static std::function<POINT()> PaletteButton(int index) {
    return [index] {
      HWND palette = Item(IDC_COLORS_PALETTE);
      RECT r{};
      // Takes the button's index, not its command id, and fills in a rectangle relative to the
      // palette.
      SendMessage(palette, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
      POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ClientToScreen(palette, &p);
      return p;
    };
  }
  static std::function<POINT()> Control(int id) {
    return [id] { return Centre(Item(id)); };
  }
  // Sends the command that a tap on OK would produce, without depending on where the button is.
  static void Ok() { SendMessage(Dialog(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
  // The dialog has no cancel: closed without saving.
  static void Cancel() { EndDialog(Dialog(), IDCANCEL); }
  // Returns once the dialog has closed, so every script needs a step that ends it.
  void Open() { Command(IDM_OPTIONS); }

  std::unique_ptr<modaltest::ModalScript> script;
};

TEST_F(ColorsPageTest, TappingNickShowsItsColourOnTheEventBackgroundAndLeavesNoRowHighlighted) {
  Start();
  COLORREF text = 0, background = 0;
  // The -1 values cannot match the expectations, so a script that never ran would fail the test.
  int selected = -1, slot = -1;
  OnColorsPage().Tap(Row(IDC_COLORS_EVENTS, 12)).Do([&] {
    text = SwatchColour(ID_COLORS_COLOR);
    background = SwatchColour(ID_COLORS_BKCOLOR);
    // Adds up the selection of the three lists, so 0 means that none of them keeps a highlighted
    // row.
    selected = 0;
    for (int id : {IDC_COLORS_EVENTS, IDC_COLORS_USERS, IDC_COLORS_INPUT})
      selected += ListView_GetSelectedCount(Item(id));
    slot = Page().textSlot;
    Cancel();
  });
  Open();
  const ColourTable d = Defaults();
  EXPECT_EQ(slot, COL_NICK);
  EXPECT_EQ(text, d[COL_NICK]);
  EXPECT_EQ(background, d[COL_TEXT_BK]);
  EXPECT_EQ(selected, 0);
}

TEST_F(ColorsPageTest, RowsAreDrawnInTheirOwnColoursOnTheirListsBackground) {
  // With the bitmap off, the lists are painted on their plain background colours.
  RegZapiszLONG(u"bmp", 0);
  Start();
  std::vector<COLORREF> rowColours;
  COLORREF userBackground = 0;
  OnColorsPage().Do([&] {
    // The darkest pixel of a row is its text.
    auto darkest = [](HWND list, int row) {
      RECT r{};
      ListView_GetItemRect(list, row, &r, LVIR_BOUNDS);
      COLORREF best = 0xFFFFFF;
      // One more than the sum of a white pixel (765), so the first pixel is always taken. The
      // comparison is strict, so the first of equally dark pixels wins. This finds the text only
      // while it is darker than its background.
      int bestSum = 3 * 255 + 1;
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
          const COLORREF c = PixelOf(list, x, y);
          const int sum = static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
          if (sum < bestSum) {
            bestSum = sum;
            best = c;
          }
        }
      }
      return best;
    };
    rowColours = {darkest(Item(IDC_COLORS_EVENTS), 0), darkest(Item(IDC_COLORS_EVENTS), 15)};
    RECT client{};
    GetClientRect(Item(IDC_COLORS_USERS), &client);
    // The lower right corner lies away from the rows' text, so it shows the list's own background.
    userBackground = PixelOf(Item(IDC_COLORS_USERS), client.right - 3, client.bottom - 3);
    Cancel();
  });
  Open();
  const ColourTable d = Defaults();
  EXPECT_EQ(rowColours, (std::vector<COLORREF>{d[COL_ACTION], d[COL_INFO]}));
  EXPECT_EQ(userBackground, d[COL_LIST_BK]);
}

TEST_F(ColorsPageTest, RedOnTheBackgroundSwatchAfterOperatorColoursTheUserListAndClosesThePalette) {
  Start();
  // Each flag starts as the opposite of what is expected, so it has to be set by its step.
  bool shownBefore = false, shownAfter = true;
  COLORREF listBackground = 0, pixel = 0, swatch = 0;
  COLORREF slot2 = 0;
  // Tapping a row of the user list makes the background swatch stand for that list's slot. Palette
  // button 4 is red. The result is then read in four places: the control's setting, the screen,
  // the swatch and the page's table.
  OnColorsPage()
      .Tap(Row(IDC_COLORS_USERS, 0))
      .Tap(Swatch(ID_COLORS_BKCOLOR))
      .Do([&] { shownBefore = PaletteShown(); })
      .Tap(PaletteButton(4))
      .Do([&] {
        shownAfter = PaletteShown();
        listBackground = ListView_GetBkColor(Item(IDC_COLORS_USERS));
        RECT client{};
        GetClientRect(Item(IDC_COLORS_USERS), &client);
        pixel = PixelOf(Item(IDC_COLORS_USERS), client.right - 3, client.bottom - 3);
        swatch = SwatchColour(ID_COLORS_BKCOLOR);
        slot2 = Page().table[COL_LIST_BK];
        Ok();
      });
  Open();
  EXPECT_TRUE(shownBefore);
  EXPECT_FALSE(shownAfter);
  EXPECT_EQ(listBackground, kRed);
  EXPECT_EQ(pixel, kRed);
  EXPECT_EQ(swatch, kRed);
  EXPECT_EQ(slot2, kRed);
  EXPECT_EQ(App().colours[COL_LIST_BK], kRed);  // saved and reloaded on OK
}

TEST_F(ColorsPageTest, TappingASwatchTwiceOpensAndClosesThePalette) {
  Start();
  std::vector<bool> shown;
  // Called before the first tap, after it and after the second, which gives the expected false,
  // true, false.
  auto look = [&] { shown.push_back(PaletteShown()); };
  OnColorsPage()
      .Do(look)
      .Tap(Swatch(ID_COLORS_COLOR))
      .Do(look)
      .Tap(Swatch(ID_COLORS_COLOR))
      .Do(look)
      .Do(Cancel);
  Open();
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
}

TEST_F(ColorsPageTest, APaletteColourOnTheTextSwatchChangesTheRowsSlotAndKeepsTheTarget) {
  Start();
  COLORREF slot = 0, swatch = 0;
  int target = 0;
  // Row 3 of the events is the join colour. Button 8 is 0x00800000, which has blue at 128 and no
  // red or green. The target is read after the colour was taken, to show that picking does not
  // clear it.
  OnColorsPage().Tap(Row(IDC_COLORS_EVENTS, 3)).Tap(Swatch(ID_COLORS_COLOR)).Tap(PaletteButton(8)).Do([&] {
    slot = Page().table[COL_JOIN];
    swatch = SwatchColour(ID_COLORS_COLOR);
    target = Page().paletteTarget;
    Cancel();
  });
  Open();
  EXPECT_EQ(slot, 0x00800000u);
  EXPECT_EQ(swatch, 0x00800000u);
  EXPECT_EQ(target, ID_COLORS_COLOR);
  EXPECT_EQ(App().colours[COL_JOIN], Defaults()[COL_JOIN]);  // Cancel keeps the program's colours
}

TEST_F(ColorsPageTest, DefaultRestoresTheSchemeAndLeavesBitmapAndBlend) {
  // Both values differ from what "Default" could leave by clearing them, so their survival can be
  // seen.
  RegZapiszLONG(u"bmp", 1);
  RegZapiszLONG(u"bmpblend", 3);
  Start();
  ColourTable table{};
  std::vector<COLORREF> backgrounds;
  bool bitmap = false;
  LRESULT blend = -1;
  // Makes two changes for "Default" to undo. The input text goes through the palette, but the text
  // background is set straight in the table, since the background swatch is disabled while the
  // bitmap is on.
  OnColorsPage()
      .Tap(Row(IDC_COLORS_INPUT, 0))
      .Tap(Swatch(ID_COLORS_COLOR))
      .Tap(PaletteButton(4))
      .Do([&] { Page().table[COL_TEXT_BK] = kRed; })
      .Tap(Control(IDS_COLORS_DEFAULT))
      .Do([&] {
        table = Page().table;
        // Asks the controls as well as the table, as restoring the table alone would leave the
        // lists in their old colours.
        for (int id : {IDC_COLORS_EVENTS, IDC_COLORS_USERS, IDC_COLORS_INPUT})
          backgrounds.push_back(ListView_GetBkColor(Item(id)));
        bitmap = IsDlgButtonChecked(Dialog(), IDC_COLORS_BITMAP) == BST_CHECKED;
        blend = SendMessage(Item(IDC_COLORS_BLEND), TBM_GETPOS, 0, 0);
        Cancel();
      });
  Open();
  const ColourTable d = Defaults();
  EXPECT_EQ(table, d);
  EXPECT_EQ(backgrounds, (std::vector<COLORREF>{d[COL_TEXT_BK], d[COL_LIST_BK], d[COL_INPUT_BK]}));
  EXPECT_TRUE(bitmap);
  EXPECT_EQ(blend, 3);
}

TEST_F(ColorsPageTest, TheBlendLabelFollowsTheTrackBarButNotItsFinalReports) {
  Start();
  struct Case {
    int position;
    WORD code;
    std::u16string label;
  };
  // The order matters, because a code that is ignored leaves the label of the case before it.
  // TB_THUMBPOSITION and TB_ENDTRACK come with position 3 but keep the 100% set by TB_BOTTOM;
  // TB_LINEUP with the same 3 then gives 30%.
  const std::vector<Case> cases = {
      {6, TB_THUMBTRACK, u"Blend: 60%"}, {0, TB_TOP, u"Blend: 0%"},
      {10, TB_BOTTOM, u"Blend: 100%"},   {3, TB_THUMBPOSITION, u"Blend: 100%"},
      {3, TB_ENDTRACK, u"Blend: 100%"},  {3, TB_LINEUP, u"Blend: 30%"},
  };
  std::vector<std::u16string> labels;
  OnColorsPage().Do([&] {
    HWND track = Item(IDC_COLORS_BLEND);
    for (const Case& c : cases) {
      // Setting the position by message does not notify the parent, so the scroll message is sent
      // by hand. Its high word stays 0 even for TB_THUMBTRACK, so 60% can only come from the
      // position held by the control.
      SendMessage(track, TBM_SETPOS, TRUE, c.position);
      SendMessage(Dialog(), WM_HSCROLL, MAKEWPARAM(c.code, 0), reinterpret_cast<LPARAM>(track));
      labels.push_back(TextOf(Item(IDC_COLORS_BLEND_LABEL)));
    }
    Cancel();
  });
  Open();
  std::vector<std::u16string> want;
  for (const Case& c : cases) want.push_back(c.label);
  EXPECT_EQ(labels, want);
}

TEST_F(ColorsPageTest, BitmapSwitchesBetweenTheBackgroundSwatchAndTheBitmapControls) {
  RegZapiszLONG(u"bmp", 0);
  Start();
  std::vector<std::vector<bool>> enabled;
  // Records five flags in a fixed order: the background's label and swatch, then the file list,
  // the track bar and its label. The first two must be the opposite of the last three.
  auto look = [&] {
    std::vector<bool> e;
    for (int id : {IDC_COLORS_BK_LABEL, ID_COLORS_BKCOLOR, IDC_COLORS_BMPFILE, IDC_COLORS_BLEND,
                   IDC_COLORS_BLEND_LABEL})
      e.push_back(IsWindowEnabled(Item(id)) != FALSE);
    enabled.push_back(e);
  };
  OnColorsPage().Do(look).Tap(Control(IDC_COLORS_BITMAP)).Do(look).Do(Cancel);
  Open();
  // Stops here if a step did not run, as the lines below index both entries.
  ASSERT_EQ(enabled.size(), 2u);
  EXPECT_EQ(enabled[0], (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(enabled[1], (std::vector<bool>{false, false, true, true, true}));
}

TEST_F(ColorsPageTest, TheSettingsComeBackAsTheyWereSavedWithAShortColourValueFilledByDefaults) {
  InstallWithDebug();
  // Two files, so that showing sky.bmp means the saved name was found and not merely the first
  // entry taken. Their contents are no picture, which the page accepts when it lists and selects
  // them.
  WriteFile(DataPath("a.bmp"), "not a bitmap");
  WriteFile(DataPath("sky.bmp"), "not a bitmap");
  // Two colours only: the other slots take their defaults.
  const unsigned char two[8] = {0x11, 0x22, 0x33, 0x00, 0x44, 0x55, 0x66, 0x00};
  // Each colour is 4 bytes, low byte first: 11 22 33 00 reads as 0x00332211.
  SetValue(kSettingsKey, u"kolory", REG_BINARY, std::vector<BYTE>(two, two + 8));
  RegZapiszLONG(u"bmp", 1);
  // Saved in capitals and without an extension, yet it must select sky.bmp.
  RegZapiszMsg(u"bmpfile", u"SKY", 500);
  RegZapiszLONG(u"bmpblend", 4);
  Start();
  ColourTable loaded{};
  std::u16string file, label;
  COLORREF inputBackground = 0;
  OnColorsPage().Do([&] {
    loaded = Page().table;
    file = TextOf(Item(IDC_COLORS_BMPFILE));
    label = TextOf(Item(IDC_COLORS_BLEND_LABEL));
    inputBackground = ListView_GetBkColor(Item(IDC_COLORS_INPUT));
    Ok();
  });
  Open();
  // Starts from the full scheme and replaces just the two slots that the short value covers. Slot
  // 0 is the input background, which is why the input list is checked against the same number.
  ColourTable want = Defaults();
  want[0] = 0x00332211;
  want[1] = 0x00665544;
  EXPECT_EQ(loaded, want);
  EXPECT_EQ(file, u"sky.bmp");
  EXPECT_EQ(label, u"Blend: 40%");
  EXPECT_EQ(inputBackground, 0x00332211u);
  // Saved as shown: every slot, the selected file's full name, the position.
  DWORD type = 0;
  std::vector<BYTE> saved;
  ASSERT_TRUE(GetValue(kSettingsKey, u"kolory", type, saved));
  EXPECT_EQ(type, REG_BINARY);
  // 24 slots of 4 bytes. The check comes before the loop, which indexes the bytes without testing
  // the size.
  ASSERT_EQ(saved.size(), 96u);
  for (std::size_t slot = 0; slot < want.size(); ++slot) {
    COLORREF c = 0;
    // Puts the four bytes together from the lowest up, so the check does not depend on the host's
    // byte order.
    for (std::size_t b = 0; b < 4; ++b) c |= static_cast<COLORREF>(saved[slot * 4 + b]) << (8 * b);
    EXPECT_EQ(c, want[slot]) << slot;
  }
  std::u16string stored;
  // The full file name has replaced the "SKY" stored at the start.
  RegCzytajMsg(u"bmpfile", stored, 500);
  EXPECT_EQ(stored, u"sky.bmp");
  EXPECT_EQ(RegCzytajLONG(u"bmpblend"), 4u);
  EXPECT_EQ(RegCzytajLONG(u"bmp"), 1u);
}

}  // namespace

namespace {

// The Colors page with its palette open, then "Select color" from "More
// colors": screenshots docs/colors-page.png and docs/select-color.png
// (written there with ZORBY_UPDATE_DOCS=1), and the picked colour taken.
TEST_F(ColorsPageTest, MoreColorsRunsThePickerWhoseColourReplacesTheTextSlot) {
  Start();
  Surface page, picker;
  COLORREF slot = 0, swatch = 0;
  std::u16string caption;
  // Gives back a step bound to one of the surfaces above, which outlive the script's run. Pending
  // messages are handled first, so that the last presented frame includes the newest painting.
  auto shot = [this](Surface& into) {
    return [this, &into] {
      PumpMessages();
      into = backend->LastPresented();
    };
  };
  // Row 1 is the ping colour and palette button 16 opens the picker, which is then the active
  // window, so Dialog and Item refer to it. It is accepted untouched and so returns its starting
  // colour. After that the Options dialog is active again and the last step reads its slot.
  OnColorsPage()
      .Tap(Row(IDC_COLORS_EVENTS, 1))
      .Tap(Swatch(ID_COLORS_COLOR))
      .Do(shot(page))
      .Tap(PaletteButton(16))
      .Do([&] { caption = TextOf(Dialog()); })
      .Do(shot(picker))
      .Tap([] { return Centre(Item(IDOK)); })
      .Do([&] {
        slot = Page().table[COL_PING];
        swatch = SwatchColour(ID_COLORS_COLOR);
        Ok();
      });
  Open();
  EXPECT_EQ(caption, u"Select color");
  EXPECT_EQ(slot, RGB(116, 116, 140));
  EXPECT_EQ(swatch, RGB(116, 116, 140));
  EXPECT_EQ(App().colours[COL_PING], RGB(116, 116, 140));
  for (auto [surface, name] : {std::pair{&page, "colors-page.png"}, std::pair{&picker, "select-color.png"}}) {
    // Fails if a shot was never taken, before an empty surface could be written as a picture.
    ASSERT_EQ(surface->width, 240);
    const std::string path = DocShotPath(name);
    ASSERT_TRUE(WritePng(*surface, path));
    Surface back;
    // Reading the file back proves that the saved picture holds exactly the pixels that were on
    // screen.
    ASSERT_TRUE(ReadPng(path, back));
    EXPECT_EQ(back.pixels, surface->pixels);
  }
}

}  // namespace
