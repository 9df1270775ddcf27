// The "Connection" page used with the stylus against a real ngircd: File >
// Options, "Add" a server on loopback, choose it and a nick, OK, File >
// Connect registers with that nick there; after a restart the server and
// the nick are still chosen, and "servers.txt" is its owner's alone.
#include <chrono>
#include <functional>
#include <string>

#include "app/mainwindow_fixture.h"
#include "e2e/ngircd_fixture.h"
#include "e2e/run_until.h"
#include "options/options_dialog.h"
#include "options/options_ids.h"
#include "platform/controls.h"
#include "platform/modal_script.h"
#include "platform/textconv.h"

using namespace platform;

namespace {

constexpr int kBarY = 320 - kMenuBarHeight / 2;
constexpr int kFileItems = 3;  // Connect, Options, Exit
constexpr int kConnectRow = 0;
constexpr int kOptionsRow = 1;
constexpr POINT kDoneButton{225, 13};  // the dialog's OK in its caption bar
constexpr char16_t kNick[] = u"srvtester";

class ServerListNgircdTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(ircd.ok()) << ircd.Output();
    RegZapiszLONG(u"snd_enable", 0);
    RegZapiszLONG(u"tstamps", 0);
  }

  static HWND Popup() { return FindWindow(u"PopupMenu", nullptr); }
  static HWND Top() { return GetActiveWindow(); }
  static bool SettingsOpen() {
    return Options().pageStrip && IsWindow(Options().pageStrip) && IsWindowVisible(Settings());
  }
  static HWND Settings() { return GetParent(Options().pageStrip); }
  static bool ServerDialogOpen() { return GetDlgItem(Top(), IDC_SRV_NETWORK) != nullptr; }
  static std::function<POINT()> CentreOf(std::function<HWND()> window) {
    return [window] { return modaltest::CentreOf(window()); };
  }
  static std::function<POINT()> SettingsItem(int id) {
    return CentreOf([id] { return GetDlgItem(Settings(), id); });
  }
  static std::function<POINT()> ServerField(int id) {
    return CentreOf([id] { return GetDlgItem(Top(), id); });
  }
  // The row of the dropped list of a combo that holds the text.
  static std::function<POINT()> ComboRow(int id, std::u16string text) {
    return [id, text] {
      HWND combo = GetDlgItem(Settings(), id);
      const LRESULT row = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(text.c_str()));
      EXPECT_NE(row, CB_ERR) << ToUtf8(text);
      RECT r{};
      SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
      const int itemHeight = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
      return POINT{r.left + 20, r.top + 1 + static_cast<int>(row) * itemHeight + itemHeight / 2};
    };
  }
  static bool Dropped(int id) { return SendDlgItemMessage(Settings(), id, CB_GETDROPPEDSTATE, 0, 0) != 0; }
  static POINT FileRow(int row) {
    RECT r;
    GetWindowRect(Popup(), &r);
    const int rowHeight = (r.bottom - r.top - 2) / kFileItems;
    return POINT{(r.left + r.right) / 2, r.top + 1 + row * rowHeight + rowHeight / 2};
  }
  // A field tapped twice: a first tap may only close a suggestion list,
  // which gives the focus back to the field it served.
  static void TapField(modaltest::ModalScript& s, const std::function<POINT()>& where) {
    s.Tap(where).Tap(where);
  }

  // Taps "File" on the menu bar (the first of its buttons) and lets the
  // script go on in the loops that opens.
  void TapFile(modaltest::ModalScript& script) {
    script.Install();
    for (auto kind : {InputEvent::Kind::StylusDown, InputEvent::Kind::StylusUp}) {
      InputEvent e;
      e.kind = kind;
      e.x = 12;
      e.y = kBarY;
      backend->Push(e);
    }
    PumpMessages();
  }

  // File > Options; `inside` scripts the dialog, which ends with its OK.
  void WithSettings(const std::function<void(modaltest::ModalScript&)>& inside) {
    modaltest::ModalScript script(*backend);
    script.Until([] { return Popup() != nullptr; }).Tap([] { return FileRow(kOptionsRow); });
    script.Until(SettingsOpen);
    inside(script);
    script.TapAt(kDoneButton);
    TapFile(script);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(SettingsOpen());
    backend->SetEventSource(nullptr);
  }

  void Connect() {
    modaltest::ModalScript script(*backend);
    script.Until([] { return Popup() != nullptr; }).Tap([] { return FileRow(kConnectRow); });
    TapFile(script);
    EXPECT_TRUE(script.Finished());
    backend->SetEventSource(nullptr);
  }

  static std::u16string SelectedText(int id) {
    HWND combo = GetDlgItem(Settings(), id);
    const LRESULT item = SendMessage(combo, CB_GETCURSEL, 0, 0);
    if (item == CB_ERR) return u"<none>";
    char16_t text[200] = {};
    SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    return text;
  }
  static std::u16string FieldText(int id) {
    char16_t text[200] = {};
    GetWindowText(GetDlgItem(Settings(), id), text, 200);
    return text;
  }

  void Restart() {
    WSzamknij(App().socket);
    App().socket = -1;
    ResetWindowSystem();
    ResetApplicationState();
    ReloadRegistryForTests();  // what a new process reads from the disk
    backend = &InstallHeadlessBackend(240, 320);
    RegisterBuiltInResources();
    SetMessageBoxHook([this](const std::u16string& text, const std::u16string& caption, UINT) {
      boxes.push_back(caption + u": " + text);
      return IDOK;
    });
    Start();
  }

  template <typename Pred>
  bool RunUntil(Pred pred) {
    return e2e::RunUntil(pred, std::chrono::seconds(15), 100, 2);
  }

  e2e::Ngircd ircd;
};

TEST_F(ServerListNgircdTest, AnAddedServerAndANickAreUsedAndKeptAcrossARestart) {
  Start();
  const std::u16string port = FromUtf8(std::to_string(ircd.port()));
  std::u16string network;
  std::u16string server;
  WithSettings([&](modaltest::ModalScript& s) {
    s.Tap(SettingsItem(IDS_SERVER_ADD)).Until(ServerDialogOpen);
    TapField(s, ServerField(IDC_SRV_NETWORK));
    s.Type(u"Loopback");
    TapField(s, ServerField(IDC_SRV_SERVER));
    s.Type(u"127.0.0.1");
    TapField(s, ServerField(IDC_SRV_PORTS));
    s.Type(port);
    s.Tap(ServerField(IDOK)).Until([] { return !ServerDialogOpen(); });
    s.Tap(SettingsItem(IDC_OPT_NETWORK))
        .Until([] { return Dropped(IDC_OPT_NETWORK); })
        .Tap(ComboRow(IDC_OPT_NETWORK, u"Loopback"));
    s.Tap(SettingsItem(IDC_OPT_SERVER))
        .Until([] { return Dropped(IDC_OPT_SERVER); })
        .Tap(ComboRow(IDC_OPT_SERVER, u"127.0.0.1"));
    TapField(s, SettingsItem(IDC_OPT_NICK));
    s.Key(VK_END);
    for (int i = 0; i < 40; ++i) s.Key(VK_BACK);
    s.Type(kNick).Do([&] {
      network = SelectedText(IDC_OPT_NETWORK);
      server = SelectedText(IDC_OPT_SERVER);
    });
  });
  EXPECT_EQ(network, u"Loopback");
  EXPECT_EQ(server, u"127.0.0.1");
  EXPECT_TRUE(boxes.empty()) << ToUtf8(boxes.front());

  Connect();
  ASSERT_TRUE(RunUntil([] { return App().registeredNick == kNick; })) << ircd.Output();
  EXPECT_EQ(Mode(DataPath("servers.txt")), 0600u);
  EXPECT_NE(FileText(DataPath("servers.txt"))
                .find("Loopback\t127.0.0.1\t" + std::to_string(ircd.port()) + "\t\r\n"),
            std::string::npos);

  // Disconnected, and the nick free on the server again before the restart.
  Connect();
  ASSERT_TRUE(RunUntil([] { return App().socket == -1; }));
  ASSERT_TRUE(RunUntil([&] {
    return ircd.Output().find("\"srvtester!~zorby@127.0.0.1\" unregistered") != std::string::npos;
  })) << ircd.Output();
  Restart();
  std::u16string nick;
  WithSettings([&](modaltest::ModalScript& s) {
    s.Do([&] {
      network = SelectedText(IDC_OPT_NETWORK);
      server = SelectedText(IDC_OPT_SERVER);
      nick = FieldText(IDC_OPT_NICK);
    });
  });
  EXPECT_EQ(network, u"Loopback");
  EXPECT_EQ(server, u"127.0.0.1");
  EXPECT_EQ(nick, kNick);
  EXPECT_EQ(Mode(DataPath("servers.txt")), 0600u);
  Connect();
  EXPECT_TRUE(RunUntil([] { return App().registeredNick == kNick; })) << ircd.Output();
}

}  // namespace
