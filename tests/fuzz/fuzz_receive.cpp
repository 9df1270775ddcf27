// The receive path end to end: raw bytes from a loopback server through the
// receive, framing, tokenizer and dispatcher into the headless main window,
// with a channel and a query tab open, and the window painted afterwards.
// Checks: nothing shown is lost, the kept tail fits its room, the window and
// its connection survive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "backend/headless/headless_backend.h"
#include "base/app_state.h"
#include "core/main_window.h"
#include "core/reset_state.h"
#include "display/tabs.h"
#include "fuzz_home.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "protocol/framing.h"
#include "resources/resources.h"
#include "scrollback/color_edit_state.h"
#include "session/connection.h"
#include "storage/config.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

constexpr int kConnectCommand = 40008;
// A fresh window now and then keeps the scrollbacks' memory bounded.
constexpr int kInputsPerWindow = 400;

std::size_t LineCount(HWND view) {
  ColorEditState* st = ColorEdit_State(view, u"test");
  return st ? st->lines.LineCount() : 0;
}

class Harness {
 public:
  explicit Harness(std::string home) : home_(std::move(home)) {
    SetHomeDir(home_);
    ReloadRegistryForTests();
    ResetApplicationState();
    InstallHeadlessBackend(240, 320);
    RegisterBuiltInResources();
    RegTworzKlucz();
    RegZapiszLONG(u"splashscr", 0);
    RegZapiszLONG(u"tstamps", 0);
    RegZapiszLONG(u"reconnect", 0);
    RegZapiszMsg(u"nick", u"tester", 120);
    RegZapiszMsg(u"email", u"fuzz@example.org", 240);
    RegZapiszMsg(u"fullname", u"Fuzz Tester", 500);
    RegZapiszLONG(u"server", 0);
    MyRegisterClass(nullptr, u"ZORBY");
  }

  void Feed(const std::uint8_t* data, std::size_t size) {
    if (!Usable()) Open();
    AppState& app = App();
    const std::size_t statusBefore = LineCount(app.hwndText);
    app.receiveBuffer.clear();
    ResetReceiveStream();
    if (!server_->Send(std::string(reinterpret_cast<const char*>(data), size))) std::abort();
    std::size_t got = 0;
    while (got < size) {
      const int n = odb(app.hwndTab, app.hwndText, app.hwndEdit, app.socket, app.receiveBuffer, przetwarzaj);
      if (n <= 0) std::abort();  // the bytes are there: neither an error nor the end
      got += static_cast<std::size_t>(n);
    }
    if (app.receiveBuffer.size() > kMaxLineChars) std::abort();
    PumpMessages();
    server_->ReadFor(0);  // whatever the handlers answered
    if (App().hwndText && LineCount(App().hwndText) < statusBefore) std::abort();
    ++inputs_;
  }

  // The window destroyed as the client's exit destroys it.
  void Shutdown() { Close(); }

 private:
  bool Usable() const {
    return server_ && inputs_ < kInputsPerWindow && App().socket != -1 && App().connected && App().hwndMain;
  }

  void Open() {
    Close();
    server_ = std::make_unique<scripted::Server>();
    if (!server_->ok()) std::abort();
    std::ofstream(DataDir() + "/servers.txt", std::ios::binary)
        << "Local\t127.0.0.1\t" << server_->port() << "\t\r\n";
    HWND main = CreateWindowEx(0, u"ZORBY", u"Zorby", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    if (!main) std::abort();
    PumpMessages();
    SendMessage(main, WM_COMMAND, kConnectCommand, 0);
    PumpMessages();
    if (App().socket == -1 || !server_->Accept(3000)) std::abort();
    server_->ReadLines(3, 3000);  // the login
    if (dodaj_zakladke(App().hwndTab, u"#zorby") < 0 || dodaj_zakladke(App().hwndTab, u"bob") < 0)
      std::abort();
    PumpMessages();
    inputs_ = 0;
  }

  void Close() {
    if (App().hwndMain) {
      WSzamknij(App().socket);
      // Destroyed as the client's exit destroys it, so that every window
      // frees its state; then a clean window system.
      if (!DestroyWindow(App().hwndMain)) std::abort();
      PumpMessages();
      ResetWindowSystem();
      ResetApplicationState();
      MyRegisterClass(nullptr, u"ZORBY");
    }
    server_.reset();
  }

  std::string home_;
  std::unique_ptr<scripted::Server> server_;
  int inputs_ = 0;
};

// Destroyed after the platform's own statics may be: the harness's end
// closes its sockets and touches nothing of the platform.
struct ReceiveHome : FuzzHome {
  std::unique_ptr<Harness> harness;
};
ReceiveHome g_home;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_home.Make("/tmp/zorby-fuzz-receive-XXXXXX");
  g_home.harness = std::make_unique<Harness>(g_home.path);
  // Fonts, glyph fallback and the font library's configuration load once,
  // before the runs whose allocations are checked for leaks.
  static constexpr std::uint8_t kWarmUp[] = ":x PRIVMSG #zorby :caf\xc3\xa9 \xe2\x82\xac \xff\r\n";
  g_home.harness->Feed(kWarmUp, sizeof kWarmUp - 1);
  // Runs before the destructors of the platform's statics, which exist by now.
  std::atexit([] { g_home.harness->Shutdown(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_home.harness->Feed(data, size);
  return 0;
}
