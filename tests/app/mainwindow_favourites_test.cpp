// The Favorites drop-down of the real main window, used with the stylus: a
// sentence into the input line, Add and Remove through their prompts, the
// list kept across a restart, and the documentation's picture of the menu.
#include <string>
#include <vector>

#include "app/favourites_menu_fixture.h"
#include "doc_shot.h"
#include "src/services/png_writer.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

using favtest::FavouritesWindowTest;
using favtest::kAddRow;
using favtest::kRemoveRow;
using favtest::SentenceRow;

TEST_F(FavouritesWindowTest, TheFileFillsTheDropDownAtStartUp) {
  WriteFile(FilePath(), "hello all\r\n/join #zorby\r\n");
  Start();
  EXPECT_EQ(App().favouriteCount, 2);
  EXPECT_EQ(Items(), (std::vector<std::u16string>{u"hello all", u"/join #zorby"}));
  // The rows are addressed by position, and their command ids show that Add and Remove kept their
  // places behind the loaded sentences.
  EXPECT_EQ(GetMenuItemID(Favorites(), kAddRow), static_cast<UINT>(IDM_FAV_ADD));
  EXPECT_EQ(GetMenuItemID(Favorites(), kRemoveRow), static_cast<UINT>(IDM_FAV_REMOVE));
}

TEST_F(FavouritesWindowTest, AChosenSentenceGoesInAtTheCaretWithABlank) {
  WriteFile(FilePath(), "hello all\r\n/join #zorby\r\n");
  Start();
  struct Case {
    const char* name;
    std::u16string typed;
    int selStart;
    int selEnd;
    int index;
    std::u16string expected;
  };
  // The sentence and one blank replace the selection, or go in at the caret when nothing is
  // selected. In "abcdef" the range 1 to 5 covers "bcde", so "a" + "hello all " + "f" remains.
  const Case cases[] = {
      {"an empty line", u"", 0, 0, 0, u"hello all "},
      {"after the typed text", u"say ", 4, 4, 0, u"say hello all "},
      {"in the middle", u"ab", 1, 1, 1, u"a/join #zorby b"},
      {"over the selection", u"abcdef", 1, 5, 0, u"ahello all f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowText(App().hwndEdit, c.typed.c_str());
    // The selection counts positions in the text, so it is set after the text of this case has
    // replaced the last one's.
    SendMessage(App().hwndEdit, EM_SETSEL, static_cast<WPARAM>(c.selStart), c.selEnd);
    Choose(SentenceRow(c.index));
    EXPECT_EQ(EditText(), c.expected);
    EXPECT_EQ(GetFocus(), App().hwndEdit);
  }
}

TEST_F(FavouritesWindowTest, AddAsksForASentenceAndKeepsItInTheFile) {
  Start();
  AddThroughPrompt(u"good night");
  EXPECT_EQ(caption, u"New favorite sentence");
  EXPECT_EQ(label, u"Enter a sentence:");
  EXPECT_EQ(Items(), std::vector<std::u16string>{u"good night"});
  EXPECT_EQ(App().favouriteCount, 1);
  EXPECT_EQ(FileText(FilePath()), "good night\r\n");
  // The prompt's answer has been taken out, so it cannot be added again by a later prompt.
  EXPECT_FALSE(Prompts().answer.has_value());

  // Cancel discards the typed text; like the empty answer below, it must leave both the menu and
  // the file as they were.
  AddThroughPrompt(u"not this", IDCANCEL);
  AddThroughPrompt(u"");  // OK before typing: an empty answer adds nothing
  EXPECT_EQ(Items(), std::vector<std::u16string>{u"good night"});
  EXPECT_EQ(FileText(FilePath()), "good night\r\n");

  AddThroughPrompt(u"x");
  // "x" is the second sentence, index 1, since the two refused prompts took up no row.
  Choose(SentenceRow(1));
  EXPECT_EQ(EditText(), u"x ");
}

TEST_F(FavouritesWindowTest, RemoveListsTheSentencesAndTakesTheTappedOne) {
  WriteFile(FilePath(), "a\r\nb\r\nc\r\n");
  Start();
  RemoveThroughPrompt(1);
  EXPECT_EQ(caption, u"Favorites list");
  EXPECT_EQ(label, u"Select sentence to remove:");
  EXPECT_EQ(entries, (std::vector<std::u16string>{u"a", u"b", u"c"}));
  // Remove is disabled until a sentence has been selected, so the prompt cannot be confirmed
  // without a choice.
  EXPECT_FALSE(removeEnabledAtFirst);
  EXPECT_EQ(Items(), (std::vector<std::u16string>{u"a", u"c"}));
  EXPECT_EQ(App().favouriteCount, 2);
  EXPECT_EQ(FileText(FilePath()), "a\r\nc\r\n");
  // -1 stands for no choice, as 0 is the index of the first sentence.
  EXPECT_EQ(Prompts().chosen, -1);
  // Renumbered: each item inserts its own text.
  Choose(SentenceRow(1));
  // With "b" gone, "c" has moved from index 2 to 1, and the row must insert the text it now shows.
  EXPECT_EQ(EditText(), u"c ");
}

TEST_F(FavouritesWindowTest, AddedChosenSentOnEnterRemovedAndGoneAfterARestart) {
  scripted::Server server;
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
  // The login is read off here so that the later check for silence sees new output alone.
  server.ReadLines(3, 2000);
  // The server reports the client's own JOIN, which opens the channel's tab without a command
  // being typed.
  ASSERT_TRUE(server.Send(":srv 001 tester :Welcome\r\n:tester!u@h JOIN :#zorby\r\n"));
  // Waits in steps of 100 ms, 5 s at most; znajdz_zakladke gives a negative index as long as the
  // tab is missing.
  for (int i = 0; i < 50 && znajdz_zakladke(App().hwndTab, u"#zorby") < 0; ++i) RunFor(100);
  ASSERT_GE(znajdz_zakladke(App().hwndTab, u"#zorby"), 0);

  AddThroughPrompt(u"hello all");
  Choose(SentenceRow(0));
  EXPECT_EQ(EditText(), u"hello all ");
  RunFor(1500);
  EXPECT_EQ(server.ReadFor(300), "") << "nothing is sent before Enter";
  // PressEnter pushes raw key events, which go to the window with the focus, so the input line
  // must have it.
  SetFocus(App().hwndEdit);
  PressEnter();
  RunFor(1500);
  // The blank added behind the inserted sentence does not reach the server: "hello all " goes out
  // as "hello all".
  EXPECT_EQ(server.ReadLines(1, 2000), "PRIVMSG #zorby :hello all\n");

  RemoveThroughPrompt(0);
  EXPECT_TRUE(Items().empty());
  // The second start reads the list from the file again, so an empty menu shows that the removal
  // was saved and not just made in memory.
  Restart();
  EXPECT_EQ(App().favouriteCount, 0);
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(FileText(FilePath()), "");
}

TEST_F(FavouritesWindowTest, DocsShowTheDropDownWithTwoFavourites) {
  WriteFile(FilePath(), "Hello everyone!\r\n/join #zorby\r\n");
  Start();
  Surface shot;
  const int x = FavoritesX();
  ASSERT_GE(x, 0);
  // The steps have to be complete before TapBar, because the open drop-down runs a modal loop and
  // the script is what closes it.
  modaltest::ModalScript script(*backend);
  RECT popup{};
  // A few waits after the opening, so that the drop-down is on the screen.
  script.Until([] { return Popup() != nullptr; })
      .Until([waits = 0]() mutable { return ++waits > 2; })
      .Do([&] {
        // The rectangle and the picture are taken while the drop-down is open; after Escape its
        // window is gone.
        GetWindowRect(Popup(), &popup);
        shot = backend->LastPresented();
      })
      .KeyDown(VK_ESCAPE);
  TapBar(x, script);
  EXPECT_TRUE(script.Finished());
  // Favorites is the drop-down with its five rows.
  EXPECT_EQ(GetMenuItemCount(Favorites()), 5);
  EXPECT_GT(popup.bottom - popup.top, 0);
  // The size is that of the headless screen the fixture installs.
  ASSERT_EQ(shot.width, 240);
  ASSERT_EQ(shot.height, 320);
  const std::string path = DocShotPath("favorites-menu.png");
  ASSERT_TRUE(WritePng(shot, path)) << path;
}

}  // namespace
