// "Select color" (dialog 119) run modally with scripted taps: the cells of
// the big palette and the ramp on screen, the swatch and its read-outs, and
// what reaches the owner on "Accept" and "Cancel".
#include "options/colour_picker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_home_fixture.h"
#include "backend/headless/headless_backend.h"
#include "options/options_ids.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/modal_script.h"
#include "platform/window.h"
#include "resources/resources.h"

namespace {

using namespace platform;

// Shared by the owner's window procedure, a plain function with no access to the fixture, and the
// tests. It outlives each test, so SetUp empties it.
std::vector<COLORREF>& Received() {
  static std::vector<COLORREF> received;
  return received;
}

// Records the colour carried in wParam, once per message, so a test can check both the value and
// how many arrived.
LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == UM_PICKEDCOLOR) {
    Received().push_back(static_cast<COLORREF>(wParam));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

COLORREF PixelOf(HWND control, int x, int y) {
  HDC dc = GetDC(control);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(control, dc);
  return c;
}

// The digits are plain ASCII, so widening each char gives the same text in UTF-16.
std::u16string Decimal(unsigned value) {
  std::u16string text;
  for (char c : std::to_string(value)) text.push_back(static_cast<char16_t>(c));
  return text;
}

std::u16string TextOf(HWND w) {
  char16_t text[40] = {};
  GetWindowText(w, text, 40);
  return text;
}

class ColourPickerTest : public AppHomeTest {
 protected:
  // The order counts: the backend and resources come first, then the three OpTworz calls, which
  // must succeed before a dialog is run, and last the owner window.
  void SetUp() override {
    AppHomeTest::SetUp();
    backend = &InstallHeadlessBackend(240, 320);
    RegisterBuiltInResources();
    ASSERT_EQ(OpTworzOldNewCol(nullptr), 1);
    ASSERT_EQ(OpTworzGreyPal(nullptr), 1);
    ASSERT_EQ(OpTworzBigPal(nullptr), 1);
    WNDCLASS wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"PickerOwner";
    ASSERT_NE(RegisterClass(&wc), 0);
    // Covers y from 26 to 294, which leaves 26 pixels free at the top and the bottom of the 320
    // high screen.
    owner = CreateWindowEx(0, u"PickerOwner", u"owner", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // Messages caused by creating the owner are handled before the record is emptied, so each test
    // starts with none.
    PumpMessages();
    Received().clear();
  }
  // Undoes SetUp in reverse: the script built on the backend, then the windows, then the home of
  // the application.
  void TearDown() override {
    script.reset();
    ResetWindowSystem();
    AppHomeTest::TearDown();
  }

  modaltest::ModalScript& Script() {
    script = std::make_unique<modaltest::ModalScript>(*backend);
    script->Install();
    return *script;
  }
  // Returns only when the dialog ends, so the script must be queued beforehand and must close it.
  // The old colour travels in the dialog's start parameter, and the picked one goes to the owner.
  INT_PTR Run(COLORREF old) {
    return DialogBoxParam(nullptr, IDD_COLOR_PICKER, owner, bigpalproc, static_cast<LPARAM>(old));
  }

  static HWND Dialog() { return GetActiveWindow(); }
  static HWND Item(int id) { return GetDlgItem(Dialog(), id); }
  // A screen point inside a control.
  static std::function<POINT()> In(int id, int x, int y) {
    // The control is looked up when the step runs, since the dialog does not exist while the test
    // is being written out. The numbers are captured by value for the same reason.
    return [id, x, y] {
      POINT p{x, y};
      ClientToScreen(Item(id), &p);
      return p;
    };
  }
  static std::function<POINT()> Button(int id) {
    return [id] {
      RECT r{};
      GetWindowRect(Item(id), &r);
      return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
  }
  // The middle of big-palette cell (column, row) and of ramp cell i.
  static std::function<POINT()> BigCell(int column, int row) {
    return In(IDC_PICK_BIGPAL, column * 8 + 4, row * 8 + 4);
  }
  // Ramp cells are 8 pixels high and stacked in one column, so cell 12 is tapped at y = 100.
  static std::function<POINT()> RampCell(int i) { return In(IDC_PICK_GREYPAL, 12, i * 8 + 4); }
  std::vector<std::u16string> ReadOuts() const {
    return {TextOf(Item(IDC_PICK_RED)), TextOf(Item(IDC_PICK_GREEN)), TextOf(Item(IDC_PICK_BLUE))};
  }

  HeadlessBackend* backend = nullptr;
  HWND owner = nullptr;
  std::unique_ptr<modaltest::ModalScript> script;
};

TEST(ColourPickerFormulas, SampledCellsHaveTheirExactColours) {
  struct Case {
    int column, row;
    COLORREF colour;
  };
  // Row 0 is the pure column colour, and each row below takes 10 off the level. Red is RGB(255, 0,
  // 0) at level 100 and RGB(140, 116, 116) at level 10, close to grey. Columns 0, 4, 12 and 20 are
  // red, yellow, cyan and magenta.
  const Case cases[] = {
      {0, 0, RGB(255, 0, 0)},     {0, 9, RGB(140, 116, 116)},  {1, 0, RGB(255, 64, 0)},
      {1, 5, RGB(191, 96, 64)},   {5, 2, RGB(179, 229, 26)},   {10, 7, RGB(90, 166, 128)},
      {14, 3, RGB(39, 128, 216)}, {16, 9, RGB(116, 116, 140)}, {23, 0, RGB(255, 0, 64)},
      {4, 0, RGB(255, 255, 0)},   {12, 0, RGB(0, 255, 255)},   {20, 0, RGB(255, 0, 255)},
  };
  for (const Case& c : cases) {
    const COLORREF base = BigPalBase(c.column);
    // Red is in the low byte of a COLORREF, then green, then blue.
    EXPECT_EQ(KolorHiColPunktu(base & 0xFF, (base >> 8) & 0xFF, (base >> 16) & 0xFF, 100 - 10 * c.row),
              c.colour)
        << c.column << "," << c.row;
  }
  // Columns outside 0 to 23 give black.
  EXPECT_EQ(BigPalBase(24), 0u);
  EXPECT_EQ(BigPalBase(-1), 0u);
}

TEST(ColourPickerFormulas, RampCellsAreTintsAboveAndShadesBelowTheBase) {
  struct Case {
    COLORREF base;
    int cell;
    COLORREF colour;
  };
  // Cell 7 is the base itself. Each cell below it takes off an eighth of the channel, rounded
  // down: 116 loses 14 a cell, so cell 8 has 102 and cell 15 has 4. Each cell above adds an eighth
  // of the distance to 255, so black reaches 7 * 31 = 217 and not white.
  const Case cases[] = {
      {RGB(255, 255, 255), 15, RGB(7, 7, 7)},      {RGB(255, 255, 255), 0, RGB(255, 255, 255)},
      {RGB(116, 116, 140), 7, RGB(116, 116, 140)}, {RGB(116, 116, 140), 0, RGB(235, 235, 238)},
      {RGB(116, 116, 140), 8, RGB(102, 102, 123)}, {RGB(116, 116, 140), 15, RGB(4, 4, 4)},
      {RGB(255, 0, 0), 3, RGB(255, 124, 124)},     {RGB(255, 0, 0), 12, RGB(100, 0, 0)},
      {RGB(0, 0, 0), 0, RGB(217, 217, 217)},
  };
  for (const Case& c : cases) EXPECT_EQ(GreyRampCell(c.base, c.cell), c.colour) << c.cell;
}

TEST_F(ColourPickerTest, AcceptAtOnceHandsBackRampCellSevenOfTheFirstCell) {
  std::vector<std::u16string> readOuts;
  // No cell is tapped, so this pins the starting selection: big cell (16, 9) and ramp cell 7. The
  // old colour passed to Run does not affect it.
  Script().Do([&] { readOuts = ReadOuts(); }).Tap(Button(IDOK));
  EXPECT_EQ(Run(RGB(1, 2, 3)), IDOK);
  EXPECT_EQ(readOuts, (std::vector<std::u16string>{u"116", u"116", u"140"}));
  EXPECT_EQ(Received(), std::vector<COLORREF>{RGB(116, 116, 140)});
}

TEST_F(ColourPickerTest, EveryCellOnScreenHasItsFormulaColour) {
  int wrongBig = 0, wrongRamp = 0;
  std::optional<COLORREF> firstWrong;
  Script()
      .Do([&] {
        for (int row = 0; row < 10; ++row) {
          for (int column = 0; column < 24; ++column) {
            const COLORREF base = BigPalBase(column);
            const COLORREF want =
                KolorHiColPunktu(base & 0xFF, (base >> 8) & 0xFF, (base >> 16) & 0xFF, 100 - 10 * row);
            // Samples the middle of the cell, which keeps clear of the border around the selected
            // one.
            const COLORREF got = PixelOf(Item(IDC_PICK_BIGPAL), column * 8 + 4, row * 8 + 4);
            if (got != want) {
              ++wrongBig;
              // Keeps the first mismatch only, for the failure message; the counter tells how many
              // there were.
              if (!firstWrong) firstWrong = got;
            }
          }
        }
        for (int i = 0; i < 16; ++i) {
          // Nothing has been tapped, so the ramp is built on the colour of the starting cell.
          if (PixelOf(Item(IDC_PICK_GREYPAL), 12, i * 8 + 4) != GreyRampCell(RGB(116, 116, 140), i))
            ++wrongRamp;
        }
      })
      .Tap(Button(IDCANCEL));
  EXPECT_EQ(Run(0), IDCANCEL);
  EXPECT_EQ(wrongBig, 0) << std::hex << firstWrong.value_or(0);
  EXPECT_EQ(wrongRamp, 0);
}

TEST_F(ColourPickerTest, SelectedCellsAreBorderedInTheInverseOfTheirBase) {
  COLORREF bigBorder = 0, bigInside = 0, rampBorder = 0, plainBorder = 0;
  Script()
      .Do([&] {
        // The first cell: segment 4, step 0, bottom row; base blue.
        bigBorder = PixelOf(Item(IDC_PICK_BIGPAL), 128, 72);
        bigInside = PixelOf(Item(IDC_PICK_BIGPAL), 131, 75);
        rampBorder = PixelOf(Item(IDC_PICK_GREYPAL), 0, 56);
        plainBorder = PixelOf(Item(IDC_PICK_BIGPAL), 0, 0);
      })
      .Tap(Button(IDCANCEL));
  Run(0);
  EXPECT_EQ(bigBorder, RGB(255, 255, 0));
  EXPECT_EQ(bigInside, RGB(116, 116, 140));
  EXPECT_EQ(rampBorder, RGB(255 - 116, 255 - 116, 255 - 140));
  EXPECT_EQ(plainBorder, RGB(255, 0, 0));
}

TEST_F(ColourPickerTest, TappedCellsGiveTheirColourAndTheRampRowIsKept) {
  struct Step {
    std::function<POINT()> tap;
    COLORREF colour;
  };
  // The steps build on each other. The first three run with ramp cell 7, which leaves the tapped
  // colour unchanged. With cell 12 kept, cell (16, 9) gives 116 - 5 * 14 = 46 and 140 - 5 * 17 =
  // 55. Going back to cell 7 shows that the base itself was not altered.
  const std::vector<Step> steps = {
      {BigCell(0, 0), RGB(255, 0, 0)},
      {BigCell(0, 9), RGB(140, 116, 116)},
      {BigCell(0, 0), RGB(255, 0, 0)},
      {RampCell(12), RGB(100, 0, 0)},
      // A new base keeps ramp row 12.
      {BigCell(16, 9), RGB(46, 46, 55)},
      {RampCell(7), RGB(116, 116, 140)},
  };
  std::vector<COLORREF> newHalves;
  std::vector<std::vector<std::u16string>> readOuts;
  COLORREF oldHalf = 0;
  modaltest::ModalScript& s = Script();
  for (const Step& step : steps) {
    // Looks after each tap, at the new half of the swatch (y = 36) and the old half (y = 12). The
    // locals are captured by reference and must live until Run returns.
    s.Tap(step.tap).Do([&] {
      newHalves.push_back(PixelOf(Item(IDC_PICK_OLDNEW), 24, 36));
      readOuts.push_back(ReadOuts());
      oldHalf = PixelOf(Item(IDC_PICK_OLDNEW), 24, 12);
    });
  }
  s.Tap(Button(IDOK));
  EXPECT_EQ(Run(RGB(10, 20, 30)), IDOK);
  ASSERT_EQ(newHalves.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const COLORREF c = steps[i].colour;
    EXPECT_EQ(newHalves[i], c) << i;
    const std::vector<std::u16string> want = {Decimal(c & 0xFF), Decimal((c >> 8) & 0xFF),
                                              Decimal((c >> 16) & 0xFF)};
    EXPECT_EQ(readOuts[i], want) << i;
  }
  // The old half still shows the colour given to Run after all six taps.
  EXPECT_EQ(oldHalf, RGB(10, 20, 30));
  // Six taps but a single message: the owner hears nothing until "Accept".
  EXPECT_EQ(Received(), std::vector<COLORREF>{RGB(116, 116, 140)});
}

TEST_F(ColourPickerTest, TheRampOfATappedRedShowsItsTintsAndShades) {
  struct Cell {
    int index;
    COLORREF colour;
  };
  // For pure red the tints raise green and blue by 31 a cell, as 7 * 31 = 217 at cell 0, while red
  // stays at 255. The shades lower red by 31 a cell, down to 255 - 8 * 31 = 7 at cell 15, while
  // green and blue stay at 0.
  const Cell cells[] = {{0, RGB(255, 217, 217)}, {3, RGB(255, 124, 124)}, {6, RGB(255, 31, 31)},
                        {7, RGB(255, 0, 0)},     {8, RGB(224, 0, 0)},     {12, RGB(100, 0, 0)},
                        {15, RGB(7, 0, 0)}};
  std::vector<COLORREF> shown;
  Script()
      .Tap(BigCell(0, 0))
      .Do([&] {
        for (const Cell& c : cells) shown.push_back(PixelOf(Item(IDC_PICK_GREYPAL), 12, c.index * 8 + 4));
      })
      .Tap(Button(IDCANCEL));
  Run(0);
  // Checked first, because the loop uses the same index for both lists.
  ASSERT_EQ(shown.size(), std::size(cells));
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cells[i].colour) << cells[i].index;
}

TEST_F(ColourPickerTest, CancelSendsNothingToTheOwner) {
  // Changes both the base and the ramp cell, so there is a new colour that "Cancel" has to drop.
  Script().Tap(BigCell(0, 0)).Tap(RampCell(3)).Tap(Button(IDCANCEL));
  EXPECT_EQ(Run(RGB(9, 9, 9)), IDCANCEL);
  EXPECT_TRUE(Received().empty());
}

}  // namespace
