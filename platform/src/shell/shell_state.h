// What the shell keeps between calls: its bars, the full-screen flags, the
// windows with a done button and the input panel. Cleared whenever the window
// system is reset.
#pragma once

#include <memory>
#include <vector>

#include "platform/shell.h"
#include "platform/window.h"
#include "shell/input_panel.h"

namespace platform::shell {

inline constexpr const char16_t* kTaskBarClass = u"shell_taskbar";
inline constexpr const char16_t* kMenuBarClass = u"shell_menubar";

struct ShellState {
  HWND taskBar = nullptr;
  bool taskBarHidden = false;
  bool sipButtonHidden = false;
  bool startIconHidden = false;
  std::vector<HWND> menuBars;
  std::vector<HWND> doneButtons;  // dialogs showing "ok" in the task bar
  DWORD sipFlags = 0;             // what the program wrote, SIPF_ON aside
};

ShellState& Shell();
// The panel behind SHSipInfo; a backend may install its own.
InputPanel& Panel();
void SetPanel(std::unique_ptr<InputPanel> panel);

// Registers the shell's classes now and again after every reset of the
// window system (which also forgets the shell's windows).
void EnsureRegistered();

// The task bar, created on first use across the top of the screen.
HWND EnsureTaskBar();
// Repaints the task bar (title, clock, done button) when it exists.
void RefreshTaskBar();
// Repaints menu bars whose buttons no longer read as painted.
void RefreshMenuBars();
// Brings the bars back to the screen edges after a size change of the screen.
void PlaceBars();

// Window procedures and class registration of the bars.
void RegisterTaskBarClass();
void RegisterMenuBarClass();

// The top-level window whose title the task bar shows: the foreground one,
// unless that is one of the shell's own bars.
HWND ProgramForegroundWindow();
bool IsShellWindow(HWND hwnd);

}  // namespace platform::shell
