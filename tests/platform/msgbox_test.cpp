// Message boxes: answered by tapping, by keys, or by the test hook.
#include "dialog_fixture.h"
#include "doc_shot.h"
#include "services/png_writer.h"

namespace dlgtest {
namespace {

class MessageBoxTest : public DialogTest {
 protected:
  // The button of the open box with this text.
  static std::function<POINT()> Button(const std::u16string& label) {
    // Returns a function, because the box does not exist yet when the script is written. The label
    // is captured by value so that it outlives this call.
    return [label] {
      HWND box = LastMessageBox().window;
      // The buttons are found by walking the box's children and comparing their text, so the tests
      // do not depend on where the layout puts them.
      for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char16_t buf[16] = {};
        GetWindowText(c, buf, 16);
        if (label == buf) return CentreOf(c);
      }
      // A fatal assertion needs a function returning void, so the failure is recorded and a dummy
      // point is returned.
      ADD_FAILURE() << "no such button";
      return POINT{0, 0};
    };
  }
};

TEST_F(MessageBoxTest, YesNoAnsweredByTapping) {
  ModalScript script(*backend_);
  script.Tap(Button(u"No")).Install();
  EXPECT_EQ(MessageBox(owner_, u"Are you sure?", u"Delete server", MB_YESNO), IDNO);
  const MessageBoxRecord& r = LastMessageBox();
  EXPECT_EQ(r.text, u"Are you sure?");
  EXPECT_EQ(r.caption, u"Delete server");
  EXPECT_EQ(r.result, IDNO);
  // The record outlives the box: text, caption and result stay readable, while the window is
  // cleared once it has closed.
  EXPECT_EQ(r.window, nullptr);
  EXPECT_EQ(IsWindowEnabled(owner_), TRUE);

  // The first script's steps are used up, so the second box gets a script of its own.
  ModalScript again(*backend_);
  again.Tap(Button(u"Yes")).Install();
  EXPECT_EQ(MessageBox(owner_, u"Erase current whispers?", u"Warning", MB_YESNO), IDYES);
}

TEST_F(MessageBoxTest, EscapeOnYesNoDoesNothingButOnOkAnswersOk) {
  ModalScript script(*backend_);
  // Had Escape answered the box, the tap on Yes would not have been reached and the result would
  // not be IDYES.
  script.Key(VK_ESCAPE).Tap(Button(u"Yes")).Install();
  EXPECT_EQ(MessageBox(owner_, u"Restore previous whispers?", u"Warning", MB_YESNO), IDYES);
  ModalScript ok(*backend_);
  // Here the press itself closes the box, so no release is queued. With a single OK button Escape
  // gives IDOK; with a Cancel button it gives IDCANCEL.
  ok.KeyDown(VK_ESCAPE).Install();
  EXPECT_EQ(MessageBox(owner_, u"Can't open help file :-(", u"ERROR!", MB_OK), IDOK);
  ModalScript cancel(*backend_);
  cancel.KeyDown(VK_ESCAPE).Install();
  EXPECT_EQ(MessageBox(owner_, u"Go on?", u"Question", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MessageBoxTest, EnterPressesTheDefaultButton) {
  ModalScript script(*backend_);
  script.KeyDown(VK_RETURN).Install();
  // MB_DEFBUTTON2 moves the default to the second button, No.
  EXPECT_EQ(MessageBox(owner_, u"Delete?", u"Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

TEST_F(MessageBoxTest, HookAnswersWithoutShowingAndZeroShowsTheBox) {
  std::vector<std::u16string> asked;
  // The count runs on from earlier boxes in the same process, so the test compares against its
  // starting value. The hooked and the shown box both count, giving two more.
  const int before = LastMessageBox().count;
  SetMessageBoxHook([&](const std::u16string& text, const std::u16string& caption, UINT type) {
    asked.push_back(caption + u": " + text);
    // The mask strips the icon and default-button bits before comparing. A non-zero return is the
    // answer and no box appears; zero for the MB_OK call lets the real box open.
    return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : 0;
  });
  EXPECT_EQ(MessageBox(owner_, u"Are you sure?", u"Delete from list", MB_YESNO), IDYES);
  EXPECT_EQ(FindWindow(WC_DIALOG, nullptr), nullptr);
  ModalScript script(*backend_);
  script.Tap(Button(u"OK")).Install();
  EXPECT_EQ(MessageBox(owner_, u"Shown", u"Info", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"Delete from list: Are you sure?", u"Info: Shown"}));
  EXPECT_EQ(LastMessageBox().count, before + 2);
}

TEST_F(MessageBoxTest, LongTextIsWrappedInsideACentredBox) {
  const std::u16string text =
      u"The server closed the connection while the list of channels was still arriving; try again later.";
  RECT box{};
  RECT label{};
  int textHeight = 0;
  ModalScript script(*backend_);
  script
      .Do([&] {
        HWND w = LastMessageBox().window;
        GetWindowRect(w, &box);
        // The first child is the text label, measured while the box is still open.
        HWND t = GetWindow(w, GW_CHILD);
        GetWindowRect(t, &label);
        textHeight = label.bottom - label.top;
      })
      .KeyDown(VK_RETURN)
      .Install();
  EXPECT_EQ(MessageBox(owner_, text.c_str(), u"Info", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_GE(box.left, 0);
  EXPECT_LE(box.right, 240);
  // Halving an odd sum drops half a pixel, so the centre may be one off from 120, the middle of
  // the 240 wide screen.
  EXPECT_LE(std::abs((box.left + box.right) / 2 - 120), 1) << "centred across the screen";
  EXPECT_GT(textHeight, 30) << "several lines";
  EXPECT_LE(label.right, box.right);
}

}  // namespace
}  // namespace dlgtest

namespace dlgtest {
namespace {

TEST_F(MessageBoxTest, ScreenshotShowsCaptionTextAndButtons) {
  Surface shot;
  RECT bar{};
  ModalScript script(*backend_);
  script
      .Do([&] {
        // The picture is copied in a step, since the box is no longer on the screen after it has
        // been answered.
        shot = backend_->LastPresented();
        GetWindowRect(GetDialogCaptionBar(LastMessageBox().window), &bar);
      })
      .KeyDown(VK_RETURN)
      .Install();
  MessageBox(owner_, u"The server closed the connection while the list of channels was still arriving.",
             u"Delete server", MB_YESNO | MB_ICONQUESTION);
  // Stops the test if no picture was taken, before a pixel is read from it.
  ASSERT_EQ(shot.width, 240);
  EXPECT_EQ(shot.at(bar.left + 2, bar.top + 2), 0x000080u) << "the caption bar in the highlight colour";
  // A passing run also writes the picture to the documentation path.
  ASSERT_TRUE(WritePng(shot, DocShotPath("gallery-msgbox.png")));
}

}  // namespace
}  // namespace dlgtest
