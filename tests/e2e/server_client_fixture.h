// The client against a real IRC server: a headless main window with the real
// tab control, user lists and input line, the client's own login lines,
// receive path, framing and dispatcher, and scripted peers playing the other
// users.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/display_fixture.h"
#include "commands/commands.h"
#include "platform/textconv.h"
#include "platform/winsock.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"
#include "protocol/handlers.h"
#include "protocol/sender.h"
#include "session/connection.h"
#include "support/scripted_server.h"

namespace e2e {

inline constexpr char16_t kClientNick[] = u"zclient";

// Server is a fixture with ok(), port() and Output(), made from its Options.
template <class Server, class Options>
class ServerClientTest : public DisplayTest {
 protected:
  explicit ServerClientTest(Options options = {}) : server(options) {}

  void SetUp() override {
    DisplayTest::SetUp();
    ASSERT_TRUE(server.ok()) << server.Output();
    platform::WSADATA data;
    ASSERT_EQ(platform::WSAStartup(platform::MAKEWORD(1, 1), &data), 0);
    {
      platform::RegistryWriteBatch batch;
      SetSetting(u"tstamps", 0);
      SetSetting(u"snd_enable", 0);
      SetSetting(u"short_jp", 0);
      SetSetting(u"show_adr", 0);
      SetSetting(u"rejoin", 0);
      SetSetting(u"hideping", 0);
      SetSetting(u"en_hlights", 0);
      SetText(kSettingsKey, u"nick", kClientNick);
      SetText(kSettingsKey, u"email", u"zclient@example.org");
      SetText(kSettingsKey, u"fullname", u"Zorby tester");
      BeforeConnect();
    }
    App().hwndTab = tab;
    combo = tworz_okno_input(main);
    ASSERT_NE(combo, nullptr);
    edit = platform::GetDlgItem(combo, ID_INPUTEDIT);
    ASSERT_NE(edit, nullptr);
    App().hwndEdit = edit;
    ConnectClient();
  }

  void TearDown() override {
    if (App().socket >= 0) platform::closesocket(App().socket);
    App().socket = -1;
    platform::WSACleanup();
    DisplayTest::TearDown();
  }

  // Settings a test wants before the login (inside the set-up's write batch).
  virtual void BeforeConnect() {}

  // A connected socket and the login lines as the connection code sends them;
  // the welcome numeric completes the registration.
  void ConnectClient(int timeoutMs = 5000) {
    using namespace platform;
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.port());
    to.sin_addr.s_addr = inet_addr("127.0.0.1");
    ASSERT_EQ(connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    App().socket = static_cast<int>(s);
    App().connected = 1;
    ASSERT_EQ(zaloguj(tab, App().socket, "127.0.0.1", server.port()), 1);
    ASSERT_TRUE(PumpUntil([&] { return App().registeredNick == kClientNick; }, timeoutMs))
        << Dump(u"") << server.Output();
  }

  void Send(const std::u16string& line) { wyslij_linie(App().socket, line); }

  // The line typed into the input line and entered, handled as the main
  // window handles Enter.
  int Typed(const std::u16string& text) {
    using namespace platform;
    SetFocus(edit);
    Shown().inputLines.clear();
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = text;
    backend->Push(e);
    e = InputEvent{};
    e.kind = InputEvent::Kind::KeyDown;
    e.vk = VK_RETURN;
    backend->Push(e);
    e.kind = InputEvent::Kind::KeyUp;
    backend->Push(e);
    PumpMessages();
    int result = 0;
    int entered = 0;
    for (const auto& [key, from] : Shown().inputLines) {
      if (key != 13) continue;
      ++entered;
      result = parsuj(reinterpret_cast<HWND>(from), App().socket, tab);
    }
    EXPECT_EQ(entered, 1) << "Enter did not reach the main window once";
    return result;
  }

  // Runs the client's receive poll until done() holds; false after timeoutMs.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
      odbierz(tab, nullptr, nullptr, App().socket, App().receiveBuffer, przetwarzaj);
      platform::PumpMessages();
      if (done()) return true;
    }
    return false;
  }
  // Runs the poll for that long whatever arrives.
  void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
  }

  std::vector<ViewLine> ViewLinesOf(std::u16string_view name) {
    const int i = znajdz_zakladke(tab, name);
    if (i < 0) return {};
    return LinesOf(i);
  }
  std::vector<std::u16string> TextsOf(std::u16string_view name) {
    std::vector<std::u16string> out;
    for (const ViewLine& l : ViewLinesOf(name)) out.push_back(l.text);
    return out;
  }
  bool Has(std::u16string_view name, std::u16string_view text) {
    for (const auto& t : TextsOf(name)) {
      if (t.find(text) != std::u16string::npos) return true;
    }
    return false;
  }
  bool StatusHas(std::u16string_view text) { return Has(u"", text); }
  // Waits for the exact line in the named tab and gives its colour (0xFFFFFFFF
  // when it did not come).
  platform::COLORREF ColourOfLine(std::u16string_view name, std::u16string_view text, int timeoutMs = 5000) {
    platform::COLORREF colour = 0xFFFFFFFF;
    PumpUntil(
        [&] {
          for (const ViewLine& l : ViewLinesOf(name)) {
            if (l.text == text) {
              colour = l.colour;
              return true;
            }
          }
          return false;
        },
        timeoutMs);
    return colour;
  }
  // A tab's lines for a failure message.
  std::string Dump(std::u16string_view name) {
    std::string out;
    for (const auto& t : TextsOf(name)) out += platform::ToUtf8(t) + "\n";
    return out;
  }
  // How often the text was shown in any view, closed tabs included.
  int ShownCount(std::u16string_view text) {
    int n = 0;
    for (const auto& [view, lines] : ::Shown().viewLines) {
      for (const ViewLine& l : lines) n += l.text == text;
    }
    return n;
  }

  // The other members: the NAMES reply lists the client itself too (as the
  // channel's creator, "@zclient"); the checks are about the others.
  std::vector<std::u16string> Nicks(std::u16string_view channel) {
    using namespace platform;
    std::vector<std::u16string> out;
    HWND list = pobierz_hwndlisty(tab, channel);
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
      char16_t buffer[300] = {};
      ListView_GetItemText(list, i, 0, buffer, 300);
      std::u16string_view nick(buffer);
      if (!nick.empty() && (nick[0] == u'@' || nick[0] == u'+')) nick.remove_prefix(1);
      if (nick != kClientNick) out.push_back(buffer);
    }
    return out;
  }
  bool NicksAre(std::u16string_view channel, const std::vector<std::u16string>& want) {
    return PumpUntil([&] { return Nicks(channel) == want; });
  }

  // A peer registered under nick (in channel when one is given).
  void Join(scripted::Peer& peer, const std::string& nick, const std::string& channel) {
    ASSERT_TRUE(peer.Connect(server.port()));
    peer.Send("NICK " + nick + "\r\nUSER " + nick + " 0 * :peer\r\n");
    ASSERT_TRUE(peer.WaitFor(" 001 ", 5000));
    if (channel.empty()) return;
    peer.Send("JOIN " + channel + "\r\n");
    ASSERT_TRUE(peer.WaitFor("JOIN", 5000));
  }

  void ClientJoins(const std::u16string& channel) {
    Send(u"JOIN " + channel);
    ASSERT_TRUE(PumpUntil([&] { return Has(channel, u"*** Now talking in " + channel); }));
  }

  platform::COLORREF Slot(int slot) const { return App().colours[slot]; }

  Server server;
  platform::HWND combo = nullptr;
  platform::HWND edit = nullptr;
};

}  // namespace e2e
