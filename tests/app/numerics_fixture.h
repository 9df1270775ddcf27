// The handlers' fixture with the prompt templates, a main window that keeps
// the requests it is sent, and a script for the input of modal prompts.
#pragma once

#include <memory>

#include "core/prompts.h"
#include "handlers_fixture.h"
#include "platform/dialog.h"
#include "platform/modal_script.h"
#include "protocol/numerics.h"
// From resources/resources.h, whose menu numbers the display headers name too.
void RegisterBuiltInDialogs();
constexpr int kOneFieldTemplate = 116;
constexpr int kTwoFieldTemplate = 117;

namespace handlertest {

struct MainRequests {
  int disconnect = 0;    // UM_DISCONNECT
  int banListTimer = 0;  // UM_BANLISTTIMER
};

inline MainRequests& Requests() {
  static MainRequests requests;
  return requests;
}

inline platform::WNDPROC& KeptMainProc() {
  static platform::WNDPROC proc = nullptr;
  return proc;
}

inline platform::LRESULT RequestMainProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                         platform::LPARAM lParam) {
  if (msg == UM_DISCONNECT) ++Requests().disconnect;
  if (msg == UM_BANLISTTIMER) ++Requests().banListTimer;
  return platform::CallWindowProc(KeptMainProc(), hwnd, msg, wParam, lParam);
}

class PromptingTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    RegisterBuiltInDialogs();
    Requests() = MainRequests{};
    KeptMainProc() = reinterpret_cast<platform::WNDPROC>(platform::SetWindowLong(
        main, platform::GWL_WNDPROC, reinterpret_cast<platform::LONG_PTR>(RequestMainProc)));
    ProvidePromptDialogs();  // as the main window's creation does
  }
  void TearDown() override {
    script.reset();
    HandlerTest::TearDown();
  }

  // Input for the next modal loop; installed at once.
  modaltest::ModalScript& Script() {
    script = std::make_unique<modaltest::ModalScript>(*backend);
    script->Install();
    return *script;
  }

  // The dialog on top while a script step runs.
  static platform::HWND Dialog() { return platform::GetActiveWindow(); }

  std::unique_ptr<modaltest::ModalScript> script;
};

}  // namespace handlertest
