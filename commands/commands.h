// The input line and the slash commands: typed text into IRC lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

// The fixed colour of this subsystem's error and notice lines.
constexpr platform::COLORREF kCommandErrorColour = 0x00800000;
// Bytes read of "partmsg" and "quitmsg".
constexpr platform::DWORD kReasonBytes = 500;

// parsuj (parse), Enter in the input line: a message to the current tab's
// conversation, or a slash command. 1 when the line was a /quit that was sent.
int parsuj(platform::HWND hwndEdit, int socket, platform::HWND hwndTab);
// ParsujKomende (parse a command): executes one slash-command line; 0 when
// not connected.
int ParsujKomende(platform::HWND hwndTab, std::u16string_view line, std::u16string_view tabName, int socket);
// czytaj_komende (read the command): the line up to its first blank.
std::u16string czytaj_komende(std::u16string_view line);
// wyslij_zapytanie (send the request): the command table. 1 after a QUIT was
// sent.
int wyslij_zapytanie(platform::HWND hwndTab, int socket, std::u16string_view command,
                     std::u16string_view tabName, std::u16string_view line);
// The line without its "/", with ":" after the n-th blank run (n > 0).
std::u16string TrailingLine(std::u16string_view line, int n);
// wyslij_komende (send the command): TrailingLine sent as one IRC line.
int wyslij_komende(int socket, std::u16string_view line, int n);
// Echoes an outgoing command into the current tab:
// "-> " + open + target + close + " " + text.
int CommandSent(platform::HWND hwndTab, std::u16string_view target, std::u16string_view text,
                std::u16string_view open, std::u16string_view close, platform::COLORREF colour);
// Echoes a message into the named tab: open + nick + close + " " + text.
int Input2Tab(platform::HWND hwndTab, std::u16string_view tabName, std::u16string_view nick,
              std::u16string_view text, std::u16string_view open, std::u16string_view close,
              platform::COLORREF colour);
// brak_parametrow (missing parameters): "* command: insufficient parameters"
// in the current tab.
int brak_parametrow(platform::HWND hwndTab, std::u16string_view command);
// brak_polaczenia (no connection): "* command: not connected to server".
int brak_polaczenia(platform::HWND hwndTab, std::u16string_view command);
// pokaz_blad (show an error): text in the named tab, kCommandErrorColour.
int pokaz_blad(platform::HWND hwndTab, std::u16string_view tabName, std::u16string_view text);
// czas_unix (UNIX time): seconds since 1970-01-01 00:00:00 UTC, now.
long long czas_unix();
// Seconds since 1970 of a UTC date and time (a leap day every fourth year).
long long UnixSeconds(int year, int month, int day, int hour, int minute, int second);
// command + " " + first (when not empty) + " " + the prompt answer (when
// not empty), executed with first as the current tab's name; the answer is
// taken.
int SendCommand(platform::HWND hwndTab, int socket, std::u16string_view command, std::u16string_view first);

// Set by "/ison": the next ISON reply was asked for by the user.
bool& ManualIson();
