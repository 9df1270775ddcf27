// The real main window under faults: servers that die, flood, fall silent,
// reset the link or send garbage, and folders that refuse writes.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/mainwindow_fixture.h"
#include "e2e/run_until.h"
#include "platform/textconv.h"
#include "platform/timefn.h"

class FaultsTest : public MainWindowTest {
 protected:
  static constexpr int kConnectCommand = 40008;
  static constexpr auto kBound = std::chrono::seconds(20);

  void SetUp() override {
    MainWindowTest::SetUp();
    RegZapiszLONG(u"tstamps", 0);
  }

  // Runs the window until pred holds or the real-time bound passes.
  template <typename Pred>
  bool RunUntil(Pred pred, std::chrono::seconds bound = kBound, int stepMs = 100) {
    return e2e::RunUntil(pred, bound, stepMs);
  }

  std::vector<std::u16string> StatusTexts() const {
    std::vector<std::u16string> out;
    for (const auto& line : StatusLines()) out.push_back(line.first);
    return out;
  }
  std::size_t StatusCount() const {
    ColorEditState* st = ColorEdit_State(App().hwndText, u"test");
    return st ? st->lines.LineCount() : 0;
  }
  bool HasStatus(const std::u16string& part) const {
    for (const auto& line : StatusLines()) {
      if (line.first.find(part) != std::u16string::npos) return true;
    }
    return false;
  }
  bool Shown(const std::u16string& part, std::chrono::seconds bound = kBound) {
    return RunUntil([&] { return HasStatus(part); }, bound);
  }
  // True when `before` is still the start of the status view.
  bool KeptAsPrefix(const std::vector<std::u16string>& before) const {
    const auto now = StatusTexts();
    return now.size() >= before.size() && std::equal(before.begin(), before.end(), now.begin());
  }
  std::u16string EditText() const {
    char16_t text[256] = {};
    platform::GetWindowText(App().hwndEdit, text, 256);
    return text;
  }
  static std::u16string Num(long long n) { return platform::FromUtf8(std::to_string(n)); }
};
