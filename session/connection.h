// The one TCP connection: attempt, login, receive poll, send, disconnect.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

int polacz(platform::HWND hwndTab, platform::HMENU hMenu, platform::UINT_PTR* timerReceive,
           platform::UINT_PTR* timerReconnect, std::u16string& receiveBuffer);
int WSotworz(platform::HWND hwndTab);
int zaloguj(platform::HWND hwndTab, int socket, std::string_view host, int port);
int rozlacz(platform::HWND hwndTab, platform::HMENU hMenu, int* socket);
int WSzamknij(int socket);
int DisplayDisconnected(platform::HWND hwndTab);
int odbierz(platform::HWND hwndTab, platform::HWND hwndText, platform::HWND hwndEdit, int socket,
            std::u16string& receiveBuffer);
int odb(platform::HWND hwndTab, platform::HWND hwndText, platform::HWND hwndEdit, int socket,
        std::u16string& receiveBuffer);
int wys(int socket, std::u16string_view text);
int wyslij_linie(int socket, std::u16string_view text);
