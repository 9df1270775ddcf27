// The network and server combos of the "Connection" page and the "Server"
// dialog (112) that adds and edits, run modally with scripted input over a
// small page that holds the two combos as the Settings dialog does.
#include "options/server_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_home_fixture.h"
#include "backend/headless/headless_backend.h"
#include "base/settings_key.h"
#include "options/options_ids.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/modal_script.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "storage/config.h"
#include "whisper/dictionary.h"
#include "whisper/suggestions.h"

using namespace platform;

namespace {

constexpr char16_t kPageClass[] = u"ServerTestPage";
// Compared whole, line break included, with the text the message box hook receives.
constexpr char16_t kFillIn[] = u"You must fill in network,\r\nurl and port fields!";

// What the page holds and was told: the list is the one the dialogs get.
struct PageState {
  // The dialogs get the address of this list, so an edit shows here directly, while an add
  // replaces the contents through UM_NEWSERVERLIST.
  ServerList list;
  // Tells the two ways apart: tests expect 1 after an add and 0 after an edit or a cancel.
  int newLists = 0;  // UM_NEWSERVERLIST received
};

// A window procedure is a plain function with no access to the fixture, so the state lives in a
// static. It outlasts a single test, which is why SetUp assigns it afresh.
PageState& Page() {
  static PageState state;
  return state;
}

LRESULT PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == UM_NEWSERVERLIST) {
    ++Page().newLists;
    // wParam carries a pointer to the sender's list. Its contents are moved out, but the object
    // itself still belongs to the sender and is not deleted here.
    Page().list = std::move(*reinterpret_cast<ServerList*>(wParam));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

std::u16string TextOf(HWND w) {
  const int length = GetWindowTextLength(w);
  // The length leaves out the closing null while GetWindowText counts it, so the buffer is one
  // longer and is trimmed afterwards: "Server" needs 7 characters and comes back as 6.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  GetWindowText(w, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// A dialog run modally does not return until it closes, so each test first queues its steps with
// Script(), then calls RunAdd or RunEdit, and checks the page and the list afterwards. Whatever
// must be seen while the dialog is open is copied into locals by a step.
class ServerDialogsTest : public AppHomeTest {
 protected:
  // The order matters: the backend comes before any window, and the page class is registered
  // before MakePage creates a window of it. The saved server position starts at 0, which the tests
  // rely on unless they set their own.
  void SetUp() override {
    AppHomeTest::SetUp();
    backend = &InstallHeadlessBackend(240, 320);
    SetText(kAppKey, u"InstallDir", InstallDir());
    SetText(kSettingsKey, u"dictpath", InstallDir());
    SetDword(kSettingsKey, u"server", 0);
    RegisterBuiltInDialogs();
    RegisterWhisperClass();
    Page() = PageState{};
    WNDCLASS wc;
    wc.lpfnWndProc = PageProc;
    wc.lpszClassName = kPageClass;
    wc.hbrBackground = GetStockBrush(WHITE_BRUSH);
    ASSERT_NE(RegisterClass(&wc), 0);
    MakePage(true);
  }
  // The script was built on the backend and the message box hook holds this fixture, so both are
  // dropped before the window system is reset.
  void TearDown() override {
    script.reset();
    SetMessageBoxHook({});
    ResetWindowSystem();
    AppHomeTest::TearDown();
  }

  // The page with its two drop-down lists, sorted as on the real page.
  void MakePage(bool sorted) {
    // A test may call this again to get unsorted combos; the page from SetUp is destroyed first so
    // that only one exists.
    if (page) DestroyWindow(page);
    page = CreateWindowEx(0, kPageClass, u"Settings", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                          nullptr);
    ASSERT_NE(page, nullptr);
    // CBS_SORT makes an item's index differ from the order of adding, so the tests can tell an
    // item index from a record position.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | (sorted ? CBS_SORT : 0);
    for (int id : {IDC_OPT_NETWORK, IDC_OPT_SERVER}) {
      // For a child window the menu argument carries the control's id, by which SendDlgItemMessage
      // finds the combo later.
      ASSERT_NE(CreateWindowEx(0, WC_COMBOBOX, u"", style, 10, id == IDC_OPT_NETWORK ? 20 : 50, 150, 120,
                               page, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr),
                nullptr);
    }
    PumpMessages();
  }

  // Makes a new script for each dialog run, so a loop can call it on every pass. The reference
  // returned is good only until the next call, which replaces the object.
  modaltest::ModalScript& Script() {
    script = std::make_unique<modaltest::ModalScript>(*backend);
    script->Install();
    return *script;
  }
  // Looked up when a step runs, not when it is queued, because the dialog does not exist yet while
  // the script is being written.
  static HWND Dialog() { return GetActiveWindow(); }
  static HWND Field(int id) { return GetDlgItem(Dialog(), id); }

  // Both runs use one template and one owner and differ only in the dialog procedure. The result
  // tells how the dialog ended, IDOK or IDCANCEL.
  INT_PTR RunAdd() { return DialogBoxParam(nullptr, IDD_SERVER, page, srvprocadd, ListParam()); }
  INT_PTR RunEdit() { return DialogBoxParam(nullptr, IDD_SERVER, page, srvprocedit, ListParam()); }
  // Passes a pointer, not a copy. Page() is static, so the address holds for as long as the dialog
  // runs.
  static LPARAM ListParam() { return reinterpret_cast<LPARAM>(&Page().list); }

  // The field focused with all its text selected.
  static std::function<void()> FocusAll(int id) {
    // The id is captured by value because the step runs after this function has returned.
    return [id] {
      SetFocus(Field(id));
      SendMessage(Field(id), EM_SETSEL, 0, -1);
    };
  }
  // Replaces a field's text by typing, as the user would.
  modaltest::ModalScript& TypeInto(modaltest::ModalScript& s, int id, const std::u16string& text) {
    // Delete is a key of its own so that an empty text still clears the field; typing over the
    // selection would leave the old text when there is nothing to type.
    s.Do(FocusAll(id)).Key(VK_DELETE);
    return text.empty() ? s : s.Type(text);
  }

  std::vector<std::u16string> Items(int id) const {
    std::vector<std::u16string> items;
    const LRESULT count = SendDlgItemMessage(page, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // CB_GETLBTEXT is told no buffer size, so a listed text must stay below 200 characters. The
      // longest record text in these tests has 127.
      char16_t text[200] = {};
      SendDlgItemMessage(page, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.emplace_back(text);
    }
    return items;
  }
  std::u16string Selected(int id) const {
    const LRESULT item = SendDlgItemMessage(page, id, CB_GETCURSEL, 0, 0);
    // A marker instead of an empty string, so that "nothing selected" cannot be mistaken for an
    // item with no text.
    if (item == CB_ERR) return u"<none>";
    char16_t text[200] = {};
    SendDlgItemMessage(page, id, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Selects a network as a tap on the list would, and shows its servers.
  void ChooseNetwork(const std::u16string& name) {
    // A start index of -1 searches the list from its top.
    const LRESULT item = SendDlgItemMessage(page, IDC_OPT_NETWORK, CB_FINDSTRINGEXACT,
                                            static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_NE(item, CB_ERR) << ToUtf8(name);
    SendDlgItemMessage(page, IDC_OPT_NETWORK, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    // Setting the selection by message does not notify the parent as a tap would, so the server
    // combo is filled by hand here.
    SrvPokazSerwery(page, Page().list);
  }
  void ChooseServer(const std::u16string& name) {
    const LRESULT item = SendDlgItemMessage(page, IDC_OPT_SERVER, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_NE(item, CB_ERR) << ToUtf8(name);
    // Nothing on the page depends on the chosen server, so no refill follows.
    SendDlgItemMessage(page, IDC_OPT_SERVER, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  }

  // Message boxes answered at once and counted.
  void AnswerBoxes() {
    // Without the hook a message box would wait for an answer in the middle of a scripted dialog.
    // The lambda writes to this fixture, so TearDown must clear it.
    SetMessageBoxHook([this](const std::u16string& text, const std::u16string& caption, UINT type) {
      boxes.push_back({text, caption, type});
      return IDOK;
    });
  }
  struct Box {
    std::u16string text;
    std::u16string caption;
    UINT type;
  };

  // Refers to the installed backend; the fixture does not own it.
  HeadlessBackend* backend = nullptr;
  HWND page = nullptr;
  std::unique_ptr<modaltest::ModalScript> script;
  std::vector<Box> boxes;
};

// Both the networks and the Libera servers stand in reverse alphabetical order, so a sorted combo
// never matches the file order by chance. Tests copy the list before changing it.
const ServerList kThree = {
    {u"Libera", u"zinc.libera.chat", u"6667", u""},
    {u"Libera", u"iridium.libera.chat", u"6665-6667", u""},
    {u"EFnet", u"irc.efnet.org", u"6667", u""},
};

TEST_F(ServerDialogsTest, NetworksAreGroupedAndListTheirServersInFileOrder) {
  MakePage(false);  // unsorted, so that the order they are added in shows
  Page().list = kThree;
  // With -1 no record is asked for, and the first network listed is selected, with its first
  // server.
  SrvPokazListe(page, Page().list, -1);
  EXPECT_EQ(Items(IDC_OPT_NETWORK), (std::vector<std::u16string>{u"Libera", u"EFnet"}));
  EXPECT_EQ(Selected(IDC_OPT_NETWORK), u"Libera");
  EXPECT_EQ(Items(IDC_OPT_SERVER),
            (std::vector<std::u16string>{u"zinc.libera.chat", u"iridium.libera.chat"}));
  EXPECT_EQ(Selected(IDC_OPT_SERVER), u"zinc.libera.chat");
  EXPECT_EQ(SelectedServerPosition(page), 0);
  ChooseNetwork(u"EFnet");
  EXPECT_EQ(Items(IDC_OPT_SERVER), (std::vector<std::u16string>{u"irc.efnet.org"}));
  // The position counts records in the whole list, not items in the combo: the only server shown
  // for EFnet is item 0 but record 2.
  EXPECT_EQ(SelectedServerPosition(page), 2);
}

// Sorting puts iridium at item 0 and zinc at item 1, while their records are 1 and 0. An item
// index used as a position would give the two the wrong way round.
TEST_F(ServerDialogsTest, EachSortedItemCarriesItsRecordsPosition) {
  Page().list = kThree;
  SrvPokazListe(page, Page().list, -1);
  EXPECT_EQ(Items(IDC_OPT_NETWORK), (std::vector<std::u16string>{u"EFnet", u"Libera"}));
  ChooseNetwork(u"Libera");
  ChooseServer(u"zinc.libera.chat");
  EXPECT_EQ(SelectedServerPosition(page), 0);
  ChooseServer(u"iridium.libera.chat");
  EXPECT_EQ(SelectedServerPosition(page), 1);
}

TEST_F(ServerDialogsTest, NetworkNamesDifferingInCaseAreOneEntry) {
  Page().list = {
      {u"Freenode", u"a.example", u"6667", u""},
      {u"FREENODE", u"b.example", u"6667", u""},
      {u"freenode", u"c.example", u"6667", u""},
      {u"Other", u"d.example", u"6667", u""},
  };
  SrvPokazListe(page, Page().list, -1);
  // The first spelling met stands for all three.
  EXPECT_EQ(Items(IDC_OPT_NETWORK), (std::vector<std::u16string>{u"Freenode", u"Other"}));
  // The servers are those of the very name listed, letter case counting.
  ChooseNetwork(u"Freenode");
  EXPECT_EQ(Items(IDC_OPT_SERVER), (std::vector<std::u16string>{u"a.example"}));
}

// A position to ask for and what both combos should then show.
struct ShowCase {
  int position;
  const char16_t* network;
  const char16_t* server;
  int selected;  // the position the server combo then stands for
};

// Positions -1 and 4 lie outside the four records, so the choice falls to the first sorted
// network, EFnet, and its first server, record 2. Records 2 and 3 show the same text, and only the
// position kept with each item tells them apart.
TEST_F(ServerDialogsTest, TheRecordAtThePositionIsSelected) {
  Page().list = kThree;
  // Two records of one name: the position picks the one meant.
  Page().list.push_back({u"EFnet", u"irc.efnet.org", u"7000", u""});
  const ShowCase cases[] = {
      {0, u"Libera", u"zinc.libera.chat", 0}, {1, u"Libera", u"iridium.libera.chat", 1},
      {2, u"EFnet", u"irc.efnet.org", 2},     {3, u"EFnet", u"irc.efnet.org", 3},
      {-1, u"EFnet", u"irc.efnet.org", 2},    {4, u"EFnet", u"irc.efnet.org", 2},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.position);
    SrvPokazListe(page, Page().list, c.position);
    EXPECT_EQ(Selected(IDC_OPT_NETWORK), c.network);
    EXPECT_EQ(Selected(IDC_OPT_SERVER), c.server);
    EXPECT_EQ(SelectedServerPosition(page), c.selected);
  }
}

// Position 0 is out of range too when there are no records; the answer is -1, not 0.
TEST_F(ServerDialogsTest, AnEmptyListShowsNothingSelected) {
  SrvPokazListe(page, Page().list, 0);
  EXPECT_TRUE(Items(IDC_OPT_NETWORK).empty());
  EXPECT_TRUE(Items(IDC_OPT_SERVER).empty());
  EXPECT_EQ(SelectedServerPosition(page), -1);
}

TEST_F(ServerDialogsTest, TheTemplateIsTheServerDialog) {
  const DialogTemplate* t = FindDialogResource(IDD_SERVER);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caption, u"Server");
  EXPECT_EQ(t->fontFace, u"System");
  EXPECT_EQ(t->pointSize, 8);
  // RECT is used only as four numbers to compare at once: the last two are width and height, not
  // right and bottom.
  EXPECT_EQ((RECT{t->x, t->y, t->cx, t->cy}), (RECT{5, 30, 130, 85}));
  struct Item {
    int id;
    const char16_t* cls;
    const char16_t* text;
    RECT box;  // x, y, cx, cy
  };
  const Item items[] = {
      {3101, WC_STATIC, u"Network", {5, 6, 32, 8}},   {3102, WC_EDIT, u"", {44, 5, 80, 12}},
      {3103, WC_STATIC, u"Server", {5, 21, 32, 8}},   {3104, WC_EDIT, u"", {44, 20, 80, 12}},
      {3105, WC_STATIC, u"Port(s)", {5, 36, 32, 8}},  {3106, WC_EDIT, u"", {44, 35, 80, 12}},
      {3107, WC_STATIC, u"Password", {5, 51, 32, 8}}, {3108, WC_EDIT, u"", {44, 50, 80, 12}},
      {IDOK, WC_BUTTON, u"OK", {20, 67, 40, 12}},     {IDCANCEL, WC_BUTTON, u"Cancel", {70, 67, 40, 12}},
  };
  // Must stop the test on a mismatch, since the loop below indexes both arrays with one counter.
  ASSERT_EQ(t->items.size(), std::size(items));
  for (std::size_t i = 0; i < std::size(items); ++i) {
    const DialogItemTemplate& got = t->items[i];
    SCOPED_TRACE(items[i].id);
    EXPECT_EQ(got.id, items[i].id);
    EXPECT_EQ(got.className, items[i].cls);
    EXPECT_EQ(got.text, items[i].text);
    EXPECT_EQ((RECT{got.x, got.y, got.cx, got.cy}), items[i].box);
    if (got.className == WC_STATIC) {
      // The mask leaves only the static control's kind, so other style bits do not disturb the
      // comparison.
      EXPECT_EQ(got.style & SS_TYPEMASK, SS_RIGHT);
    }
    if (got.className == WC_EDIT) {
      EXPECT_NE(got.style & ES_AUTOHSCROLL, 0u);
      // Holds both ways: the password field must have the style and the other three must not.
      EXPECT_EQ((got.style & ES_PASSWORD) != 0, got.id == IDC_SRV_PASSWORD);
    }
  }
}

TEST_F(ServerDialogsTest, AddingToAnEmptyListHandsThePageItsNewList) {
  // Across these tests KeyDown sends the key that closes the dialog, and Key the ones after which
  // it stays open.
  Script()
      .Do([] { EXPECT_EQ(TextOf(Dialog()), u"Server"); })
      .Do(FocusAll(IDC_SRV_NETWORK))
      .Type(u"Local")
      .Do(FocusAll(IDC_SRV_SERVER))
      .Type(u"127.0.0.1")
      .Do(FocusAll(IDC_SRV_PORTS))
      .Type(u"6667,6668")
      .Do(FocusAll(IDC_SRV_PASSWORD))
      .Type(u"sekret")
      .KeyDown(VK_RETURN);
  EXPECT_EQ(RunAdd(), IDOK);
  EXPECT_EQ(Page().newLists, 1);
  // The ports are kept as typed, comma included; the record is not split into one per port.
  EXPECT_EQ(Page().list, (ServerList{{u"Local", u"127.0.0.1", u"6667,6668", u"sekret"}}));
  EXPECT_EQ(Items(IDC_OPT_NETWORK), (std::vector<std::u16string>{u"Local"}));
  EXPECT_EQ(Selected(IDC_OPT_SERVER), u"127.0.0.1");
  EXPECT_EQ(SelectedServerPosition(page), 0);
}

// Appending leaves the earlier positions valid, so the saved position 2 still means the EFnet
// server. The combos therefore return to it and do not jump to the new record at position 3. The
// password, never typed, is stored empty.
TEST_F(ServerDialogsTest, AnAddedServerGoesLastAndTheSavedSelectionStays) {
  Page().list = kThree;
  SetDword(kSettingsKey, u"server", 2);
  SrvPokazListe(page, Page().list, 2);
  auto& s = Script();
  TypeInto(s, IDC_SRV_NETWORK, u"Libera");
  TypeInto(s, IDC_SRV_SERVER, u"copper.libera.chat");
  TypeInto(s, IDC_SRV_PORTS, u"6697");
  s.KeyDown(VK_RETURN);
  EXPECT_EQ(RunAdd(), IDOK);
  ASSERT_EQ(Page().list.size(), 4u);
  EXPECT_EQ(Page().list.back(), (ServerRecord{u"Libera", u"copper.libera.chat", u"6697", u""}));
  EXPECT_EQ(Selected(IDC_OPT_NETWORK), u"EFnet");
  EXPECT_EQ(SelectedServerPosition(page), 2);
}

TEST_F(ServerDialogsTest, CancelAddsNothing) {
  Page().list = kThree;
  auto& s = Script();
  TypeInto(s, IDC_SRV_NETWORK, u"X");
  TypeInto(s, IDC_SRV_SERVER, u"x.example");
  TypeInto(s, IDC_SRV_PORTS, u"1");
  s.KeyDown(VK_ESCAPE);
  EXPECT_EQ(RunAdd(), IDCANCEL);
  // The list alone could look unchanged after being sent again, so the message count is checked as
  // well.
  EXPECT_EQ(Page().newLists, 0);
  EXPECT_EQ(Page().list, kThree);
}

TEST_F(ServerDialogsTest, EditChangesTheSelectedRecordInPlace) {
  Page().list = kThree;
  SrvPokazListe(page, Page().list, 1);
  std::vector<std::u16string> shown;
  // Queued before any typing, so it reads the fields as the dialog filled them from record 1. The
  // vector is captured by reference and has to outlive RunEdit.
  auto& s = Script().Do([&] {
    for (int id : {IDC_SRV_NETWORK, IDC_SRV_SERVER, IDC_SRV_PORTS, IDC_SRV_PASSWORD}) {
      shown.push_back(TextOf(Field(id)));
    }
  });
  TypeInto(s, IDC_SRV_SERVER, u"tantalum.libera.chat");
  TypeInto(s, IDC_SRV_PASSWORD, u"pw");
  s.KeyDown(VK_RETURN);
  EXPECT_EQ(RunEdit(), IDOK);
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"Libera", u"iridium.libera.chat", u"6665-6667", u""}));
  ServerList expected = kThree;
  // The network and ports were not touched and must come back exactly as they were.
  expected[1] = {u"Libera", u"tantalum.libera.chat", u"6665-6667", u"pw"};
  EXPECT_EQ(Page().list, expected);
  // Edit writes through the pointer it was given and sends the page no new list.
  EXPECT_EQ(Page().newLists, 0);
  EXPECT_EQ(Selected(IDC_OPT_SERVER), u"tantalum.libera.chat");
  EXPECT_EQ(SelectedServerPosition(page), 1);
}

// Record 0 keeps its place and only changes its network, so EFnet now has records 0 and 2. The
// page must follow the edited one, not settle on the server that was there before.
TEST_F(ServerDialogsTest, EditMovingAServerToAnotherNetworkFollowsIt) {
  Page().list = kThree;
  SrvPokazListe(page, Page().list, 0);
  auto& s = Script();
  TypeInto(s, IDC_SRV_NETWORK, u"EFnet");
  s.KeyDown(VK_RETURN);
  EXPECT_EQ(RunEdit(), IDOK);
  EXPECT_EQ(Page().list[0].network, u"EFnet");
  EXPECT_EQ(Selected(IDC_OPT_NETWORK), u"EFnet");
  EXPECT_EQ(Selected(IDC_OPT_SERVER), u"zinc.libera.chat");
  EXPECT_EQ(SelectedServerPosition(page), 0);
}

// What is typed stays in the dialog's fields until OK, so Escape leaves the record alone.
TEST_F(ServerDialogsTest, EditCancelledChangesNothing) {
  Page().list = kThree;
  SrvPokazListe(page, Page().list, 2);
  auto& s = Script();
  TypeInto(s, IDC_SRV_SERVER, u"changed.example");
  s.KeyDown(VK_ESCAPE);
  EXPECT_EQ(RunEdit(), IDCANCEL);
  EXPECT_EQ(Page().list, kThree);
}

TEST_F(ServerDialogsTest, DeleteRemovesTheItemsRecordAndSelectsTheFirst) {
  Page().list = kThree;
  SrvPokazListe(page, Page().list, 0);
  ChooseNetwork(u"Libera");
  // Sorted: "iridium" is item 0 though it is the second record.
  ASSERT_EQ(Items(IDC_OPT_SERVER)[0], u"iridium.libera.chat");
  // The argument is an item of the server combo, not a record position. Item 0 is iridium, record
  // 1; taking it for a position would remove zinc.
  SrvUsunSerwer(page, 0, Page().list);
  EXPECT_EQ(Page().list, (ServerList{kThree[0], kThree[2]}));
  EXPECT_EQ(Selected(IDC_OPT_NETWORK), u"EFnet");
  // EFnet was record 2 and moved down to 1 when the record before it went, so the positions kept
  // with the items have to be renewed after a delete.
  EXPECT_EQ(SelectedServerPosition(page), 1);
  ChooseNetwork(u"Libera");
  EXPECT_EQ(Items(IDC_OPT_SERVER), (std::vector<std::u16string>{u"zinc.libera.chat"}));
  // This removes zinc, the last Libera server. The page then selects EFnet, whose only server is
  // again item 0, and the next call removes that.
  SrvUsunSerwer(page, 0, Page().list);
  SrvUsunSerwer(page, 0, Page().list);
  EXPECT_TRUE(Page().list.empty());
  EXPECT_TRUE(Items(IDC_OPT_NETWORK).empty());
  SrvUsunSerwer(page, 0, Page().list);  // nothing left: nothing happens
  EXPECT_TRUE(Page().list.empty());
}

// The three required fields of one attempt, at least one of them empty.
struct MissingCase {
  const char16_t* network;
  const char16_t* server;
  const char16_t* ports;
};

// Return is pressed first and must be refused, then a step looks for a field of the open dialog,
// and Escape ends it. Each case starts from no boxes, and even three empty fields must give just
// one warning.
TEST_F(ServerDialogsTest, AnEmptyNetworkServerOrPortsWarnsAndTheDialogStaysOpen) {
  AnswerBoxes();
  const MissingCase cases[] = {
      {u"", u"s.example", u"6667"},
      {u"N", u"", u"6667"},
      {u"N", u"s.example", u""},
      {u"", u"", u""},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(ToUtf8(std::u16string(c.network) + u"|" + c.server + u"|" + c.ports));
    boxes.clear();
    bool openAfterOk = false;
    auto& s = Script();
    TypeInto(s, IDC_SRV_NETWORK, c.network);
    TypeInto(s, IDC_SRV_SERVER, c.server);
    TypeInto(s, IDC_SRV_PORTS, c.ports);
    // The password is filled in every case, so it cannot be the cause of the warning.
    TypeInto(s, IDC_SRV_PASSWORD, u"pw");
    s.Key(VK_RETURN).Do([&] { openAfterOk = Field(IDC_SRV_NETWORK) != nullptr; }).KeyDown(VK_ESCAPE);
    // Had Return closed the dialog, the result would be IDOK.
    EXPECT_EQ(RunAdd(), IDCANCEL);
    EXPECT_TRUE(openAfterOk);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kFillIn);
    EXPECT_EQ(boxes[0].caption, u"Warning");
    // Compares the buttons only; the mask drops the icon bits.
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(Page().newLists, 0);
    EXPECT_TRUE(Page().list.empty());
  }
}

// After the refusal the same dialog is still usable: the second Return, with the ports filled in,
// is accepted. One box in all shows that the second attempt gave no warning.
TEST_F(ServerDialogsTest, EditRefusesToEmptyAFieldAndKeepsTheRecord) {
  AnswerBoxes();
  Page().list = kThree;
  SrvPokazListe(page, Page().list, 2);
  auto& s = Script();
  TypeInto(s, IDC_SRV_PORTS, u"");
  s.Key(VK_RETURN);
  TypeInto(s, IDC_SRV_PORTS, u"7000");
  s.KeyDown(VK_RETURN);
  EXPECT_EQ(RunEdit(), IDOK);
  EXPECT_EQ(boxes.size(), 1u);
  ServerList expected = kThree;
  expected[2].ports = u"7000";
  EXPECT_EQ(Page().list, expected);
}

// Typing stops at 60, 120, 60 and 60 characters. The ten extra ones differ from the rest, so one
// that got in, or pushed another out, would show in the record.
TEST_F(ServerDialogsTest, FieldsTypedToTheirLimitAreKeptWhole) {
  const std::u16string network(60, u'n');
  const std::u16string server(120, u's');
  const std::u16string ports(60, u'6');
  const std::u16string password(60, u'p');
  auto& s = Script();
  // Ten more than each field takes.
  TypeInto(s, IDC_SRV_NETWORK, network + u"NNNNNNNNNN");
  TypeInto(s, IDC_SRV_SERVER, server + u"SSSSSSSSSS");
  TypeInto(s, IDC_SRV_PORTS, ports + u"9999999999");
  TypeInto(s, IDC_SRV_PASSWORD, password + u"PPPPPPPPPP");
  s.KeyDown(VK_RETURN);
  EXPECT_EQ(RunAdd(), IDOK);
  EXPECT_EQ(Page().list, (ServerList{{network, server, ports, password}}));
}

// These texts are longer than typing allows, 63 against 60 and 127 against 120. An edit field's
// limit holds for typing and not for text set by the program, so pressing OK without a change must
// not shorten them.
TEST_F(ServerDialogsTest, ARecordFilledToItsRoomSurvivesAnEdit) {
  const ServerRecord full{std::u16string(63, u'n'), std::u16string(127, u's'), std::u16string(63, u'6'),
                          std::u16string(63, u'p')};
  Page().list = {full};
  SrvPokazListe(page, Page().list, 0);
  Script().KeyDown(VK_RETURN);
  EXPECT_EQ(RunEdit(), IDOK);
  EXPECT_EQ(Page().list, ServerList{full});
}

// The pixels of a window's client area.
std::vector<std::uint32_t> Pixels(const Surface& shot, HWND w) {
  RECT r;
  GetClientRect(w, &r);
  POINT origin{0, 0};
  // The surface is addressed in screen coordinates while the client rectangle starts at 0,0, so
  // the corner is translated once and added to each pixel.
  ClientToScreen(w, &origin);
  std::vector<std::uint32_t> out;
  for (int y = 0; y < r.bottom; ++y) {
    for (int x = 0; x < r.right; ++x) out.push_back(shot.at(origin.x + x, origin.y + y));
  }
  return out;
}

// Puts six stars, the six letters of the password and the masked password side by side in fields
// of one size, then compares their pixels. Equality with the stars alone would not show that the
// letters are hidden if nothing had been drawn, hence the comparison with the letters too.
TEST_F(ServerDialogsTest, ThePasswordIsMaskedOnTheScreen) {
  std::vector<std::uint32_t> masked;
  std::vector<std::uint32_t> stars;
  std::vector<std::uint32_t> letters;
  std::u16string kept;
  Script()
      .Do([] {
        SetWindowText(Field(IDC_SRV_NETWORK), u"******");  // what the mask should look like
        SetWindowText(Field(IDC_SRV_SERVER), u"Hunter");   // what the password would look like
        SetFocus(Field(IDC_SRV_PASSWORD));
      })
      .Type(u"Hunter")
      .Do([&] {
        SetFocus(GetDlgItem(Dialog(), IDCANCEL));  // no caret in any field
        // Lets the pending painting finish, so that the picture taken next shows the new texts and
        // focus.
        PumpMessages();
        const Surface& shot = backend->LastPresented();
        masked = Pixels(shot, Field(IDC_SRV_PASSWORD));
        stars = Pixels(shot, Field(IDC_SRV_NETWORK));
        letters = Pixels(shot, Field(IDC_SRV_SERVER));
        // The mask changes only the drawing; the field still returns the real text.
        kept = TextOf(Field(IDC_SRV_PASSWORD));
      })
      .KeyDown(VK_ESCAPE);
  RunAdd();
  EXPECT_EQ(kept, u"Hunter");
  ASSERT_FALSE(masked.empty());
  // Fields of one size: the masked one looks like the stars, not the letters.
  EXPECT_EQ(masked, stars);
  EXPECT_NE(masked, letters);
}

TEST_F(ServerDialogsTest, ThePasswordFieldOffersNoCompletions) {
  // Without a dictionary no list would open anywhere, and the check on the password field would
  // prove nothing.
  ASSERT_EQ(DbTworzSlownik(0), 1);
  // Both flags start at the value that fails, so a step that never ran cannot pass.
  bool listForServer = false;
  bool listForPassword = true;
  std::u16string typed;
  Script()
      .Do([] { SetFocus(Field(IDC_SRV_SERVER)); })
      .Type(u"/n")
      .Do([&] { listForServer = GetDlgItem(Dialog(), ID_WHISPER) != nullptr; })
      .Do([] {
        // The first move closes the list and gives the focus back; the second goes.
        SetFocus(Field(IDC_SRV_PASSWORD));
        SetFocus(Field(IDC_SRV_PASSWORD));
      })
      .Type(u"/n")
      .Do([&] {
        // The characters must arrive as plain text: with no list open, nothing may take or replace
        // them.
        typed = TextOf(Field(IDC_SRV_PASSWORD));
        listForPassword = GetDlgItem(Dialog(), ID_WHISPER) != nullptr;
      })
      .KeyDown(VK_ESCAPE);
  RunAdd();
  EXPECT_TRUE(listForServer);
  EXPECT_EQ(typed, u"/n");
  EXPECT_FALSE(listForPassword);
}

TEST_F(ServerDialogsTest, EachDialogClosesItsOwnSuggestionList) {
  ASSERT_EQ(DbTworzSlownik(0), 1);
  // Add and edit have separate dialog procedures, and each has to handle UM_CLOSEWHISPER itself.
  for (bool edit : {false, true}) {
    SCOPED_TRACE(edit);
    Page().list = kThree;
    SrvPokazListe(page, Page().list, 0);
    bool opened = false;
    bool closed = false;
    bool focusBack = false;
    Script()
        .Do(FocusAll(IDC_SRV_PORTS))
        .Type(u"/n")
        .Do([&] {
          HWND ports = Field(IDC_SRV_PORTS);
          opened = GetDlgItem(Dialog(), ID_WHISPER) != nullptr;
          SetFocus(GetDlgItem(Dialog(), IDOK));
          // wParam names the field that gets the focus back. SendMessage returns only after the
          // message is handled, so the outcome can be read on the next lines.
          SendMessage(Dialog(), UM_CLOSEWHISPER, reinterpret_cast<WPARAM>(ports), 0);
          // Read inside the script, because the dialog and its children are gone once the run
          // returns.
          closed = GetDlgItem(Dialog(), ID_WHISPER) == nullptr;
          focusBack = GetFocus() == ports;
        })
        .KeyDown(VK_ESCAPE);
    // Chosen for the call alone; how the dialog ended does not matter here.
    edit ? RunEdit() : RunAdd();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(focusBack);
  }
}

// Takes the password through a refused OK, an accepted one, saving and a failed port lookup, and
// then searches the log for it. The two names looked for first show that the log was written,
// without which the absence of the password would mean nothing.
TEST_F(ServerDialogsTest, ThePasswordNeverReachesTheDiagnosticLog) {
  InstallWithDebug();
  AnswerBoxes();
  const std::u16string secret = u"Zq7secretXw";
  // A damaged line too, so that the log is written.
  WriteFile(DataPath("servers.txt"), "broken line\r\n");
  ASSERT_TRUE(SrvCzytajPlik(Page().list));
  auto& s = Script();
  TypeInto(s, IDC_SRV_PASSWORD, secret);
  s.Key(VK_RETURN);  // refused: the other fields are empty
  TypeInto(s, IDC_SRV_NETWORK, u"N");
  TypeInto(s, IDC_SRV_SERVER, u"s.example");
  // The dialog asks only that the ports are not empty, so this text is accepted. Neither number is
  // a usable port: 0 is reserved and 70000 is above 65535.
  TypeInto(s, IDC_SRV_PORTS, u"0,70000");
  s.KeyDown(VK_RETURN);
  EXPECT_EQ(RunAdd(), IDOK);
  ASSERT_TRUE(SrvZapiszPlik(Page().list));
  std::string host;
  int port = 0;
  // Uses the saved position 0 from SetUp, which is the record just added.
  EXPECT_FALSE(SrvConnectionData(host, port));  // no usable port: reported
  const std::string log = ErrorLog();
  EXPECT_NE(log.find("SrvTworzListe"), std::string::npos) << log;
  EXPECT_NE(log.find("SrvConnectionData"), std::string::npos) << log;
  EXPECT_EQ(log.find(ToUtf8(secret)), std::string::npos) << log;
  // The password does belong in the servers file, as the last of four fields separated by tabs.
  EXPECT_EQ(FileText(DataPath("servers.txt")), "N\ts.example\t0,70000\t" + ToUtf8(secret) + "\r\n");
}

}  // namespace
