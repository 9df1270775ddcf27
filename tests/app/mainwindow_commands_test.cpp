// Command routing and the private messages of the main window: the focus
// rule, the help page, the suggestion window, the ban-list timer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/mainwindow_fixture.h"
#include "platform/commctrl.h"
#include "platform/dialog.h"
#include "platform/modal_script.h"
#include "platform/temp_dir.h"

using namespace platform;

namespace {

// PATH replaced for one scope, put back as it was when the scope ends.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& value) {
    // getenv returns a pointer into the environment, which the setenv below may overwrite, so the
    // old value is copied into saved_ first.
    if (const char* old = std::getenv("PATH")) saved_ = old;
    ::setenv("PATH", value.c_str(), 1);
  }
  // An unset PATH is not the same as an empty one: saved_ without a value means there was none,
  // and the variable is removed again.
  ~ScopedPath() { saved_ ? ::setenv("PATH", saved_->c_str(), 1) : ::unsetenv("PATH"); }
  // A copy would restore PATH a second time, at the end of its own scope, so copying is ruled out.
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::optional<std::string> saved_;
};

class MainWindowCommandsTest : public MainWindowTest {
 protected:
  // A plain child of the main window that stands in for the suggestion window. It needs main as
  // its parent, so Start() comes first.
  HWND Dummy() {
    return CreateWindowEx(0, WC_STATIC, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, nullptr, nullptr,
                          nullptr);
  }
};

TEST_F(MainWindowCommandsTest, RoutedCommandsGiveTheFocusBackToTheInputLine) {
  Start();
  struct Case {
    const char* name;
    int command;
    bool fromInput;
    bool focusesInput;
  };
  // The focus moves when the id is a command the window routes and lParam is 0. Rows three and
  // four break the second condition with the edit field's handle, and the last row breaks the
  // first with an unknown id.
  const Case cases[] = {
      {"options from the menu", IDM_OPTIONS, false, true},
      {"a Commands item", 40101, false, true},
      {"an input box notification", ID_INPUTBOX, true, false},
      {"a routed command from the edit field", IDM_OPTIONS, true, false},
      {"not a command of the main window", 12345, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with the focus on the tab control; otherwise a move made by the case before
    // could pass for this one's.
    SetFocus(App().hwndTab);
    ASSERT_EQ(GetFocus(), App().hwndTab);
    // The Commands item opens its prompt, cancelled here; the options
    // dialog, which has no cancel, is accepted.
    modaltest::ModalScript prompt(*backend);
    // The script has to be installed before the command is sent, because a modal dialog runs its
    // own message loop and the call returns once it is closed. The remaining cases open no dialog
    // and install nothing.
    if (c.command == 40101) {
      prompt.KeyDown(VK_ESCAPE);
      prompt.Install();
    } else if (c.command == IDM_OPTIONS) {
      // When this step runs the dialog is the active window, so it receives the OK.
      prompt.Do([] { SendMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0); });
      prompt.Install();
    }
    // By Win32 convention lParam carries the control's handle for a notification and 0 for a menu
    // item.
    Command(c.command, c.fromInput ? reinterpret_cast<LPARAM>(App().hwndEdit) : 0);
    EXPECT_TRUE(prompt.Finished());
    EXPECT_EQ(GetFocus(), c.focusesInput ? App().hwndEdit : App().hwndTab);
  }
}

TEST_F(MainWindowCommandsTest, TapOnATabFocusesTheInputLine) {
  Start();
  SetFocus(App().hwndTab);
  NMHDR header;
  header.hwndFrom = App().hwndTab;
  header.idFrom = ID_TABCONTROL;
  // The tap is given as the notification the tab control would send, without any stylus input.
  header.code = NM_CLICK;
  SendMessage(main, WM_NOTIFY, ID_TABCONTROL, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(GetFocus(), App().hwndEdit);
}

TEST_F(MainWindowCommandsTest, HelpThatCannotOpenSaysSoAndWhereThePageIs) {
  Start();
  // A launcher path that does not exist makes the start fail. TearDown puts "xdg-open" back.
  SetBrowserLauncher("/nonexistent/zorby-browser");
  Command(IDM_HELP_CONTENTS);
  ASSERT_EQ(boxes.size(), 1u);
  // The fixture's hook records a box as caption, colon, text, so "ERROR!" is the caption here.
  EXPECT_EQ(boxes[0], u"ERROR!: Can't open help file :-(\n" + InstallDir() + u"help/help.html");
  // The page itself is in place, so the path in the message leads to a real file.
  EXPECT_TRUE(Exists(DataPath("help/help.html")));
}

// The usual launcher missing from the machine: the page's place is shown.
TEST_F(MainWindowCommandsTest, HelpWithoutXdgOpenInPathShowsThePagesPath) {
  Start();
  TempDir empty;
  {
    // With an empty folder as the whole PATH, the default launcher cannot be found. The inner
    // scope restores PATH before the checks.
    const ScopedPath path(empty.path());
    Command(IDM_HELP_CONTENTS);
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], u"ERROR!: Can't open help file :-(\n" + InstallDir() + u"help/help.html");
}

TEST_F(MainWindowCommandsTest, HelpOpensThePageWithTheBrowser) {
  Start();
  // The standard command "true" ignores its arguments and exits with 0, so the launch succeeds
  // without a browser.
  SetBrowserLauncher("true");
  Command(IDM_HELP_CONTENTS);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(GetFocus(), App().hwndEdit);
}

TEST_F(MainWindowCommandsTest, PrivateMessagesOfTheConnection) {
  Start();
  App().socket = 42;
  EXPECT_EQ(SendMessage(main, UM_GETSOCKET, 0, 0), 42);
  // 42 was just a number to read back. It must be gone before TearDown, which passes App().socket
  // to WSzamknij.
  App().socket = -1;
  App().connected = 1;
  EXPECT_EQ(SendMessage(main, UM_DISCONNECT, 0, 0), 0);
  EXPECT_EQ(App().connected, 0);
  EXPECT_EQ(App().userDisconnect, 1);
}

TEST_F(MainWindowCommandsTest, EnterClosesTheSuggestionWindowOtherKeysDoNot) {
  Start();
  HWND whisper = Dummy();
  App().hwndWhisper = whisper;
  SendMessage(main, UM_INPUTLINE, 'A', reinterpret_cast<LPARAM>(App().hwndEdit));
  EXPECT_TRUE(IsWindow(whisper));
  // The focus is moved away so that the last check shows Enter bringing it back.
  SetFocus(App().hwndTab);
  SendMessage(main, UM_INPUTLINE, 13, reinterpret_cast<LPARAM>(App().hwndEdit));
  EXPECT_FALSE(IsWindow(whisper));
  EXPECT_EQ(App().hwndWhisper, nullptr);
  EXPECT_EQ(GetFocus(), App().hwndEdit);
}

TEST_F(MainWindowCommandsTest, CloseRequestTakesTheWindowItNames) {
  Start();
  HWND whisper = Dummy();
  // App().hwndWhisper is not set to this window, so lParam is the handler's way to know which one
  // to close.
  SendMessage(main, UM_CLOSEWHISPER, 0, reinterpret_cast<LPARAM>(whisper));
  EXPECT_FALSE(IsWindow(whisper));
  EXPECT_EQ(App().hwndWhisper, nullptr);
}

TEST_F(MainWindowCommandsTest, BanListTimerIsOneShotAndOpensThePicker) {
  Start();
  App().pendingChannel = u"#c";
  std::u16string caption;
  modaltest::ModalScript script(*backend);
  // The first step waits until something other than the main window is active, which is the
  // picker; its caption has to be read before Escape closes it.
  script.Until([&] { return GetActiveWindow() != main; })
      .Do([&] {
        char16_t text[64] = {};
        GetWindowText(GetActiveWindow(), text, 64);
        caption = text;
      })
      .KeyDown(VK_ESCAPE);
  script.Install();
  // The message merely starts the timer. The picker opens while RunFor advances the virtual clock,
  // and by then the timer id is back to 0.
  SendMessage(main, UM_BANLISTTIMER, 0, 0);
  EXPECT_NE(App().timerBanList, 0u);
  RunFor(150);
  EXPECT_EQ(App().timerBanList, 0u);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(caption, u"#c banlist");
  EXPECT_TRUE(App().pendingChannel.empty());
}

}  // namespace
