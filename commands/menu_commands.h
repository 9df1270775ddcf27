// Commands chosen from menus: the menu bar's "Commands" drop-down and the
// tap-and-hold menus whose items reach the server.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// Identifiers of the "Commands" drop-down.
constexpr int IDM_COM_FIRST = 40101;
constexpr int IDM_COM_QUIT = 40109;
constexpr int IDM_COM_LAST = 40113;

// ObslugaMenuCommands (handle the Commands menu): opens the item's prompt and
// executes its line on OK. 1 when the Quit prompt was confirmed and the QUIT
// went out, else 0.
int ObslugaMenuCommands(platform::HWND hwndTab, int command, int socket);

// ContextProc: the user list's menu tracked at the screen position (x low,
// y high 16 bits) and the chosen item carried out for the selected nick in
// the current tab's channel. 1 when an item was chosen.
int ContextProc(platform::HWND list, platform::HMENU dropDown, int socket, platform::LPARAM position);

// ChContextProc, QueryContextProc, StatusContextProc: a view's menu of a
// channel, a query (name is the nick) and the status tab, tracked at the
// screen position and the chosen item carried out. 1 when one was chosen.
int ChContextProc(platform::HWND view, platform::HMENU dropDown, int socket, platform::LPARAM position,
                  const std::u16string& channel);
int QueryContextProc(platform::HWND view, platform::HMENU dropDown, int socket, platform::LPARAM position,
                     const std::u16string& nick);
int StatusContextProc(platform::HWND view, platform::HMENU dropDown, int socket, platform::LPARAM position,
                      const std::u16string& name);

// A user-list entry's text without its "@" or "+" status mark.
std::u16string NickOfEntry(std::u16string_view text);

// Puts the menu procedures where the windows below open their menus.
void ProvideMenuCommands();
