// A scenario driving a real window tree headless: its shots are what the
// windows painted after each step was handled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "backend/headless/headless_backend.h"
#include "backend/headless/script_runner.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "services/png_writer.h"

namespace platform {
namespace {

constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);

struct TreeState {
  COLORREF childColor = kRed;
  int commands = 0;
  HWND parent = nullptr;
};
TreeState g_tree;

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) ++g_tree.commands;
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Paints itself in its current colour; a tap turns it blue.
LRESULT ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN) {
    g_tree.childColor = kBlue;
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  }
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(g_tree.childColor);
    FillRect(hdc, &ps.rcPaint, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ScriptShot : public ::testing::Test {
 protected:
  void SetUp() override {
    g_tree = TreeState{};
    dir_ = std::filesystem::temp_directory_path() / ("zorby_shot_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    backend_ = &InstallHeadlessBackend(120, 160, HeadlessBackend::Clock::Virtual);
    greyBrush_ = CreateSolidBrush(kGrey);
    WNDCLASS parent;
    parent.lpfnWndProc = ParentProc;
    parent.hbrBackground = greyBrush_;
    parent.lpszClassName = u"ShotParent";
    ASSERT_NE(RegisterClass(&parent), 0);
    WNDCLASS child;
    child.lpfnWndProc = ChildProc;
    child.lpszClassName = u"ShotChild";
    ASSERT_NE(RegisterClass(&child), 0);
    // Parent at (10, 30) 100 x 100; child at (20, 20) in it, 30 x 30, partly
    // outside on purpose: (90, 90) would be past the parent's edge.
    g_tree.parent = CreateWindowEx(0, u"ShotParent", u"p", WS_VISIBLE, 10, 30, 100, 100, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(g_tree.parent, nullptr);
    ASSERT_NE(CreateWindowEx(0, u"ShotChild", u"c", WS_CHILD | WS_VISIBLE, 20, 20, 30, 30, g_tree.parent,
                             reinterpret_cast<HMENU>(1), nullptr, nullptr),
              nullptr);
  }
  void TearDown() override {
    ResetWindowSystem();
    DeleteObject(reinterpret_cast<HGDIOBJ>(greyBrush_));
    std::filesystem::remove_all(dir_);
  }

  // The program's loop, bounded so that a runner fault fails instead of hanging.
  void RunScript(const std::string& text) {
    std::istringstream in(text);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(in, "shot.txt", steps, error)) << error;
    ScriptRunner runner(*backend_, std::move(steps), "shot.txt");
    runner.Attach();
    MSG msg;
    int dispatched = 0;
    while (GetMessage(&msg, nullptr, 0, 0) > 0 && ++dispatched < 10000) DispatchMessage(&msg);
    EXPECT_LT(dispatched, 10000);
    EXPECT_TRUE(runner.Finished());
    EXPECT_FALSE(runner.Failed()) << runner.Error();
    backend_->SetEventSource(nullptr);
  }

  Surface Shot(const char* name) {
    Surface s;
    EXPECT_TRUE(ReadPng((dir_ / name).string(), s)) << name;
    return s;
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  HeadlessBackend* backend_ = nullptr;
  HBRUSH greyBrush_ = nullptr;
  std::filesystem::path dir_;
};

TEST_F(ScriptShot, ShotsShowTheWindowTreeBeforeAndAfterATap) {
  RunScript("shot " + Path("before.png") + "\ntap 40 60\nshot " + Path("after.png") + "\ncommand 7\n");
  const Surface before = Shot("before.png");
  const Surface after = Shot("after.png");
  ASSERT_EQ(before.width, 120);
  ASSERT_EQ(before.height, 160);
  ASSERT_EQ(after.width, 120);
  // Screen points: parent's client (10..110, 30..130), child's (30..60, 50..80).
  struct Probe {
    int x, y;
    COLORREF before, after;
  };
  const Probe probes[] = {
      {12, 32, kGrey, kGrey},    // parent's corner
      {108, 128, kGrey, kGrey},  // parent's far corner
      {30, 50, kRed, kBlue},     // child's first pixel
      {59, 79, kRed, kBlue},     // child's last pixel
      {60, 80, kGrey, kGrey},    // just past the child
      {29, 65, kGrey, kGrey},    // just left of it
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(before.at(p.x, p.y), PixelFromColorref(p.before)) << p.x << "," << p.y;
    EXPECT_EQ(after.at(p.x, p.y), PixelFromColorref(p.after)) << p.x << "," << p.y;
  }
  // Outside the parent nothing of the tree was drawn.
  EXPECT_NE(after.at(5, 140), PixelFromColorref(kGrey));
  EXPECT_EQ(after.at(5, 140), before.at(5, 140));
  EXPECT_EQ(g_tree.commands, 1);
}

TEST_F(ScriptShot, HoldAndWaitLetTheVirtualClockRunForTimers) {
  static int ticks = 0;
  ticks = 0;
  ASSERT_NE(SetTimer(g_tree.parent, 1, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; }), 0u);
  const std::uint64_t start = backend_->NowMs();
  RunScript("hold 40 60\nwait 1000\n");
  EXPECT_GE(backend_->NowMs() - start, 1600u);
  EXPECT_GE(ticks, 15);  // the timer kept firing through the hold and the wait
  EXPECT_EQ(g_tree.childColor, kBlue);
}

}  // namespace
}  // namespace platform
