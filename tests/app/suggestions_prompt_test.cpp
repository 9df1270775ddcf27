// The prompts' fields offer one completion at most; a tick fills the field
// and the list closes, in the one-field and in the two-field prompt.
#include "core/prompt_keys.h"
#include "numerics_fixture.h"
#include "platform/commctrl.h"
#include "whisper/dictionary.h"
#include "whisper/suggestions.h"

using namespace platform;

namespace handlertest {
namespace {

class SuggestionsPromptTest : public PromptingTest {
 protected:
  void SetUp() override {
    PromptingTest::SetUp();
    RegisterWhisperClass();  // as the main window's creation does
    DbTworzSlownik(0);
  }

  // The dialog's open suggestion list, if any.
  static HWND OpenList() { return GetDlgItem(Dialog(), ID_WHISPER); }

  static std::vector<std::u16string> Rows(HWND list) {
    std::vector<std::u16string> rows;
    for (int i = 0; list && i < ListView_GetItemCount(list); ++i) {
      char16_t text[256] = {};
      ListView_GetItemText(list, i, kWhisperWordColumn, text, 256);
      rows.emplace_back(text);
    }
    return rows;
  }

  static POINT TickOfFirstRow() {
    HWND list = OpenList();
    RECT cell{};
    ListView_GetSubItemRect(list, 0, kWhisperTickColumn, LVIR_BOUNDS, &cell);
    POINT p{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
  }

  static std::u16string FieldText(int id) {
    char16_t text[300] = {};
    GetWindowText(GetDlgItem(Dialog(), id), text, 300);
    return text;
  }

  // Types into a field, taps the tick of the one row offered, and confirms.
  void TypeAndTick(int templateId, DLGPROC proc, int key, int field) {
    Script()
        .Do([&] { SetFocus(GetDlgItem(Dialog(), field)); })
        .Type(u"/n")
        .Do([&] {
          offered = Rows(OpenList());
          RECT r{};
          GetWindowRect(OpenList(), &r);
          RECT f{};
          GetWindowRect(GetDlgItem(Dialog(), field), &f);
          heightAboveField = f.top - r.top;
        })
        .Tap(TickOfFirstRow)
        .Do([&] {
          filled = FieldText(field);
          stillOpen = OpenList() != nullptr;
          focusInField = GetFocus() == GetDlgItem(Dialog(), field);
        })
        .KeyDown(VK_ESCAPE);
    DialogBoxParam(nullptr, templateId, main, proc, key);
  }

  std::vector<std::u16string> offered;
  int heightAboveField = 0;
  std::u16string filled;
  bool stillOpen = true;
  bool focusInField = false;
};

TEST_F(SuggestionsPromptTest, TheOneFieldPromptOffersOneCompletion) {
  TypeAndTick(kOneFieldTemplate, DlgAdd1, 40101, IDC_PROMPT_EDIT1);
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"/names"}));
  EXPECT_EQ(heightAboveField, 20);
  EXPECT_EQ(filled, u"/names ");
  EXPECT_FALSE(stillOpen);
  EXPECT_TRUE(focusInField);
}

TEST_F(SuggestionsPromptTest, TheTwoFieldPromptsSecondFieldToo) {
  TypeAndTick(kTwoFieldTemplate, DlgAdd2, 40110, IDC_PROMPT_EDIT2);
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"/names"}));
  EXPECT_EQ(filled, u"/names ");
  EXPECT_FALSE(stillOpen);
  EXPECT_TRUE(focusInField);
}

}  // namespace
}  // namespace handlertest
