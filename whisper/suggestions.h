// The suggestion window: a small list just above a field that offers the
// completions of the word being typed. Each row has a tick that puts the
// word into the field; the first row also has a cross that closes the list.
// The field's host keeps the open window in one variable and closes it when
// asked with UM_CLOSEWHISPER (wParam the field, lParam the window or 0).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/commctrl.h"
#include "platform/types.h"

inline constexpr char16_t kWhisperClass[] = u"zorby_whisp";
constexpr int ID_WHISPER = 111;
constexpr int IDB_WHISPER_TICK = 502;
constexpr int IDB_WHISPER_CROSS = 503;
constexpr int kWhisperRowHeight = 18;
// Pale yellow behind the rows and their text.
constexpr platform::COLORREF kWhisperBackground = 0x00E0FFFF;
// The list's columns: hidden, the word, the tick, the cross.
constexpr int kWhisperWordColumn = 1;
constexpr int kWhisperTickColumn = 2;
constexpr int kWhisperCrossColumn = 3;
// The rows' text: what the tick puts into the field is cut to this.
constexpr int kWhisperTextMax = 249;

// Nicks offered before the dictionary's words: those that begin with the
// typed word, letter case ignored, in their list's order, at most maximum.
// The layer that knows the nicks hands this down; none for fields without.
using WhisperNicks = std::function<std::vector<std::u16string>(std::u16string_view typed, int maximum)>;

// "zorby_whisp": the list view with whispproc in front. Returns 1 (also when
// the class is there already).
int RegisterWhisperClass();

// DbWhisperNotify: a field's notification (its WM_COMMAND code). Returns the
// host's new current window: opened, refilled, closed or unchanged.
platform::HWND DbWhisperNotify(platform::HWND current, platform::HWND field, int code, platform::HWND parent,
                               int maximum, const WhisperNicks& nicks = {});
// DbMonitorujSlowo (watch the word): looks up the completions of the word at
// the end of the field's text and shows them, or closes the window.
platform::HWND DbMonitorujSlowo(platform::HWND current, platform::HWND field, platform::HWND parent,
                                int maximum, const WhisperNicks& nicks = {});
// DbTworzOknoWhisper (create the whisper window): empty, one row high, with
// its bottom edge on the field's top edge.
platform::HWND DbTworzOknoWhisper(platform::HWND parent, platform::HWND field);
// DbTworzYesNoBMP (create the yes/no bitmaps): the tick and cross images,
// attached to the window.
platform::HIMAGELIST DbTworzYesNoBMP(platform::HWND window);
// DbWhisperRefresh: adds a completion as the last row and grows the window
// upwards to hold it. Returns 1.
int DbWhisperRefresh(platform::HWND window, std::u16string_view completion);
// DbTworzWhisper (create a whisper row): returns the number of rows after.
int DbTworzWhisper(platform::HWND window, std::u16string_view completion);
// Row 0's value: the field the window serves.
int ListView_SetParam(platform::HWND window, platform::LPARAM value);
platform::LPARAM ListView_GetParam(platform::HWND window);
// How many of the first rows are nicks (they complete with ": " at the start
// of the line).
int WhisperNickRows(platform::HWND window);
platform::LRESULT whispproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
