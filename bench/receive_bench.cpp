// Lines per second from the socket to the scrollback: a loopback server
// sends a burst, the real main window (headless, logging off) drains it
// through the receive, framing, dispatcher and pipeline into the status
// tab's view, painting and presenting as it goes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "backend/headless/headless_backend.h"
#include "base/app_state.h"
#include "bench.h"
#include "core/main_window.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "protocol/framing.h"
#include "resources/resources.h"
#include "scrollback/color_edit_state.h"
#include "session/connection.h"
#include "storage/config.h"
#include "support/scripted_server.h"

namespace {

using namespace platform;

constexpr int kConnectCommand = 40008;
constexpr int kLines = 100000;

// mkdtemp fills in the X's of the pattern in place, so the array must be writable. If it fails,
// path stays empty and the home directory is set to an empty string.
struct ReceiveHome {
  ReceiveHome() {
    char pattern[] = "/tmp/zorby-bench-XXXXXX";
    if (const char* dir = mkdtemp(pattern)) path = dir;
    SetHomeDir(path);
    // Comes after SetHomeDir, so that the reload happens with the new home already in place.
    ReloadRegistryForTests();
  }
  ~ReceiveHome() {
    // With an error_code, a failed removal is reported there and not thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

std::size_t StatusLines() {
  ColorEditState* st = ColorEdit_State(App().hwndText, u"test");
  return st ? st->lines.LineCount() : 0;
}

}  // namespace

ZORBY_BENCH(socket_to_scrollback) {
  ReceiveHome home;
  ResetAppState();
  InstallHeadlessBackend(240, 320, HeadlessBackend::Clock::Real);
  RegisterBuiltInResources();
  RegTworzKlucz();
  // These settings are stored before the main window exists, so whatever it reads while starting
  // finds them.
  RegZapiszLONG(u"splashscr", 0);
  RegZapiszLONG(u"tstamps", 0);
  RegZapiszMsg(u"nick", u"bench", 120);
  RegZapiszLONG(u"server", 0);
  scripted::Server server;
  // The stream is a temporary: it is closed, and the file complete, at the end of this statement,
  // before the window is created. The server must already exist, as its port goes into the line.
  std::ofstream(DataDir() + "/servers.txt", std::ios::binary)
      << "Local\t127.0.0.1\t" << server.port() << "\t\r\n";
  MyRegisterClass(nullptr, u"ZORBY");
  HWND main = CreateWindowEx(0, u"ZORBY", u"Zorby", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  PumpMessages();
  SendMessage(main, WM_COMMAND, kConnectCommand, 0);
  PumpMessages();
  if (App().socket == -1 || !server.Accept(3000)) return;
  server.ReadLines(2, 3000);
  std::string burst;
  std::size_t bytes = 0;
  // Built outside the timed part. The lines come to 6,188,890 bytes: 57 fixed ones each, plus
  // 488,890 digits.
  for (int i = 0; i < kLines; ++i)
    burst += ":irc.bench 372 bench :- line " + std::to_string(i) + " of the message of the day\r\n";
  bytes = burst.size();
  // Lines already in the status tab are subtracted below, so only the burst counts towards kLines.
  const std::size_t before = StatusLines();
  // Sent from a second thread, since a blocking send of some 6 MB would wait for a reader, and the
  // reader is this thread.
  std::thread sender([&] { server.Send(burst); });
  const double seconds = bench::Seconds([&] {
    ReceiveTick(App(), przetwarzaj);
    while (StatusLines() - before < static_cast<std::size_t>(kLines)) RunFor(1);
  });
  sender.join();
  out.push_back({"socket to scrollback, 100,000 lines, painted", kLines / seconds, "lines/s"});
  out.push_back({"socket to scrollback, bytes", bytes / seconds / 1e6, "MB/s"});
  WSzamknij(App().socket);
  ResetWindowSystem();
  ResetAppState();
}
