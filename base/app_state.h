// The one record of the main window: connection, nicks, timers, windows.
#pragma once

#include <array>
#include <string>

#include "base/messages.h"
#include "platform/types.h"

// Control ids of the main window's children.
constexpr int ID_INPUTBOX = 106;
constexpr int ID_INPUTEDIT = 1001;  // the edit field inside the input box
constexpr int ID_TABCONTROL = 110;
constexpr int ID_RESIZEBTN = 120;
constexpr int ID_SLIDEBTN = 127;

// Timers of the main window.
constexpr platform::UINT_PTR TIMER_RECEIVE = 1;
constexpr platform::UINT_PTR TIMER_RECONNECT = 2;
constexpr platform::UINT_PTR TIMER_BANLIST = 3;
// 4 is the receive continuation (session/connection.h), 5 the instance poll.
// The send queue's next line (session/send_queue.h).
constexpr platform::UINT_PTR TIMER_SENDQUEUE = 6;
// The ban-list prompt opens this long after the end of the list, outside
// the receive path.
constexpr platform::UINT kBanListTimerMs = 100;
// Timer 1 ticks between notify polls: a poll goes out when the count passes
// this. The count starts at it, so the first poll goes out on the first tick
// after registration.
constexpr int kNotifyPollTicks = 20;

// Colour table slots.
enum ColourSlot : int {
  COL_INPUT_BK = 0,
  COL_INPUT_TEXT = 1,
  COL_LIST_BK = 2,
  COL_OPERATOR = 3,
  COL_VOICE = 4,
  COL_USER = 5,
  COL_TEXT_BK = 6,
  COL_ACTION = 7,
  COL_PING = 8,
  COL_INVITE = 9,
  COL_JOIN = 10,
  COL_PART = 11,
  COL_TOPIC = 12,
  COL_WHOIS = 13,
  COL_MODE = 14,
  COL_NORMAL = 15,
  COL_NOTICE = 16,
  COL_NOTIFY = 17,
  COL_HLIGHT = 18,
  COL_NICK = 19,
  COL_KICK = 20,
  COL_QUIT = 21,
  COL_INFO = 22,
  COL_INFO2 = 23,
  COLOUR_COUNT = 24,
};

struct AppState {
  platform::HINSTANCE instance = nullptr;
  platform::HWND hwndMain = nullptr;
  platform::HWND hwndMenuBar = nullptr;
  platform::HMENU hMenu = nullptr;
  platform::HWND hwndTab = nullptr;
  platform::HWND hwndInput = nullptr;
  platform::HWND hwndEdit = nullptr;
  platform::HWND hwndText = nullptr;
  platform::HWND hwndResizeBtn = nullptr;
  platform::HWND hwndSlideBtn = nullptr;
  platform::HWND hwndWhisper = nullptr;

  int socket = -1;  // -1: not connected
  int connected = 0;
  int userDisconnect = 0;
  platform::UINT_PTR timerReceive = 0;
  platform::UINT_PTR timerReconnect = 0;
  platform::UINT_PTR timerBanList = 0;
  int notifyCounter = kNotifyPollTicks;  // receive ticks since the last notify poll
  int fullScreen = 0;
  int optionsOpen = 0;
  int favouriteCount = 0;

  std::u16string registeredNick;
  std::u16string pendingNick;
  std::u16string pendingChannel;
  std::u16string receiveBuffer;   // the incomplete tail of the received stream
  bool receiveSkipsLine = false;  // the buffer holds the rest of an over-long line, dropped up to its LF
  bool receiving = false;         // the receive path is running; never entered twice

  platform::HDC memDC = nullptr;
  platform::HBITMAP oldBitmap = nullptr;
  platform::HBITMAP background = nullptr;

  std::array<platform::COLORREF, COLOUR_COUNT> colours{};
};

// The application state of this process.
AppState& App();
// The colour of a slot of the colour table.
inline platform::COLORREF SlotColour(int slot) {
  return App().colours[static_cast<std::size_t>(slot)];
}
// Back to the state before the main window exists (tests).
void ResetAppState();
