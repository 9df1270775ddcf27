// Searching a view's held lines: the matches of one text, letter case
// ignored, and the one the view shows as current. A match never spans two
// lines; matches in one line do not overlap.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "scrollback/line_store.h"

struct ColorEditState;

// The view's menu items for searching; the one-field prompt is opened with
// IDM_FIND as its key.
constexpr int IDM_FIND = 40494;
constexpr int IDM_FIND_NEXT = 40495;
constexpr int IDM_FIND_PREVIOUS = 40496;

struct FindMatch {
  std::size_t line = 0;  // LineNode::index: stays right when older lines leave
  std::size_t start = 0;
  bool operator==(const FindMatch&) const = default;
};

// "Find next" goes back in time from the newest match, "Find previous" forward.
enum class FindDirection { Older, Newer };

constexpr std::size_t kNoMatch = static_cast<std::size_t>(-1);

struct FindState {
  std::u16string folded;           // the text searched for, case folded; empty: no search
  std::vector<FindMatch> matches;  // oldest first, within a line by start
  std::size_t current = kNoMatch;  // into matches

  bool Active() const { return !folded.empty(); }
  std::size_t Length() const { return folded.size(); }
  const FindMatch* Current() const { return current < matches.size() ? &matches[current] : nullptr; }
};

// A new search through every held line, the old one dropped, the newest
// match current. Empty text changes nothing. Returns the number of matches.
std::size_t Find_Start(FindState& find, const LineList& lines, std::u16string_view text);
// A line added while a search is on gets its matches; the current one stays.
void Find_AddLine(FindState& find, const LineNode& line);
// Lines numbered below `firstKept` left the store: their matches go. A
// current match among them moves to the oldest one left.
void Find_DropLines(FindState& find, std::size_t firstKept);
// Moves the current match one step; false (and no move) at the end.
bool Find_Step(FindState& find, FindDirection direction);
bool Find_CanStep(const FindState& find, FindDirection direction);
void Find_Clear(FindState& find);

// The starts of the folded text's matches in one line, appended to `out`.
void Find_InLine(const LineText& text, std::u16string_view folded, std::vector<std::size_t>& out);

// The view's side: each repaints the view and keeps the current match in sight.
// Returns the number of matches (0 for empty text, which changes nothing).
std::size_t ColorEdit_Find(platform::HWND view, std::u16string_view text);
bool ColorEdit_FindStep(platform::HWND view, FindDirection direction);
// True when a search was on.
bool ColorEdit_FindClear(platform::HWND view);
// Carries out a search item of the view's menu, the prompt owned by `owner`;
// false for any other item.
bool ColorEdit_FindItem(platform::HWND view, platform::HWND owner, int item);
// Grays the stepping items that cannot step now.
void ColorEdit_PrepareFindItems(platform::HWND view, platform::HMENU dropDown);

// Painting (find_paint.cpp). Every match is marked in black on yellow, which
// reads on any background; the current one has the selection's colours.
constexpr platform::COLORREF kFindMarkColour = platform::RGB(255, 222, 64);
constexpr platform::COLORREF kFindMarkTextColour = platform::RGB(0, 0, 0);

// Paints the matches of the visible lines over the lines just painted.
void ColorEdit_PaintMatches(platform::HDC dc, const platform::RECT& text, ColorEditState& st,
                            BottomLine bottom);
