// The program's built-in resources: strings, menus, dialog templates, bitmaps.
#pragma once

// Registers every built-in resource with the platform, so that LoadString,
// LoadMenu, DialogBox and LoadBitmap find them by number. Called once at
// start-up, before any window is created.
void RegisterBuiltInResources();

// The parts of it, each registered by its own file.
void RegisterBuiltInStrings();
void RegisterBuiltInMenus();
void RegisterBuiltInDialogs();
// The "Settings" dialog (107), the "Server" dialog (112), "Select color" (119).
void RegisterSettingsDialog();
void RegisterServerDialog();
void RegisterColourPickerDialog();

// Resource numbers.
constexpr int IDS_APP_TITLE = 1;     // "Zorby": the main window's title
constexpr int IDS_WINDOW_CLASS = 3;  // "ZORBY": the main window's class

constexpr int IDM_MENU = 102;           // the menu bar: File, Commands, Favorites, Help
constexpr int IDM_USERLIST_MENU = 113;  // tap-and-hold on a channel's user list
constexpr int IDM_CHANNEL_MENU = 114;   // on a channel's scrollback
constexpr int IDM_QUERY_MENU = 115;     // on a query's scrollback
constexpr int IDM_STATUS_MENU = 123;    // on the status tab's scrollback
constexpr int IDM_INPUT_MENU = 126;     // on the input line

constexpr int IDD_PROMPT1 = 116;   // one-field prompt
constexpr int IDD_PROMPT2 = 117;   // two-field prompt
constexpr int IDD_PICKLIST = 118;  // pick-from-list prompt
constexpr int IDD_SPLASH = 125;    // splash screen / About
