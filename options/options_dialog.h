// The "Settings" dialog (template 107, procedure opcje): the frame, its
// pages and the state it keeps while it is open.
#pragma once

#include "options/colors_page.h"
#include "options/options_ids.h"
#include "platform/types.h"
#include "storage/server_list.h"

// Pages of the page strip, in tab order.
enum OptionsPage : int {
  PAGE_CONNECTION = 0,
  PAGE_OPTIONS = 1,
  PAGE_COLORS = 2,
  PAGE_SOUNDS = 3,
  PAGE_INFO = 4,
  PAGE_FILES = 5,
  PAGE_COUNT = 6,
};
// Sub-pages of the "Info" page.
enum SpecialListPage : int {
  SUBPAGE_IGNORES = 0,
  SUBPAGE_HIGHLIGHTS = 1,
  SUBPAGE_NOTIFY = 2,
  SUBPAGE_COUNT = 3,
};

// What the open dialog keeps (one dialog at a time).
struct OptionsState {
  int page = PAGE_CONNECTION;
  int subPage = SUBPAGE_IGNORES;
  ServerList servers;                // the list being edited, saved on OK
  platform::HWND whisper = nullptr;  // the suggestion window of the fields
  int shift = 0;                     // pixels moved up clear of the soft keyboard
  platform::HWND pageStrip = nullptr;
  platform::HWND subStrip = nullptr;
  platform::HWND soundList = nullptr;
  ColorsPageState colors;
};
// The open dialog's state (reset when it opens).
OptionsState& Options();

// opcje: the dialog procedure; run modally with parameter 0.
platform::INT_PTR opcje(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

// The frame.
platform::HWND OpTworzTab(platform::HWND dialog);
void OpTworzZakladki(platform::HWND dialog, platform::HWND pageStrip);
int OpDodajZakladke(platform::HWND strip, const char16_t* caption);
void OpPokazStrone(platform::HWND dialog, int page, bool show);
platform::HWND OpSpList_TworzTab(platform::HWND dialog);
void OpSpList_TworzZakladki(platform::HWND dialog, platform::HWND subStrip);
void OpSpList_PokazStrone(platform::HWND dialog, int subPage, bool show);
// The identifier ranges each page and sub-page shows.
struct IdRange {
  int first;
  int last;
};
// Up to two ranges per page (the "Colors" page has two); last < first: unused.
struct PageControls {
  const char16_t* caption;
  IdRange ranges[2];
};
extern const PageControls kOptionPages[PAGE_COUNT];
extern const PageControls kSpecialListPages[SUBPAGE_COUNT];

// The textured look.
void OpInitFunctions(platform::HWND dialog);
platform::LRESULT OpTabProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
int OpPrzelaczCheck(platform::HWND dialog, int checkBox);
// KlawEkrDopasuj: the dialog moved clear of the soft keyboard; the new shift.
int KlawEkrDopasuj(platform::HWND dialog, int shift);

// The "Sounds" page.
platform::HWND OpTworzSounds(platform::HWND dialog);
void OpSoundsRefresh(platform::HWND dialog);
void OpSoundPokaz(platform::HWND dialog, platform::HWND soundList, int row);
void OpSoundUstaw(platform::HWND dialog, platform::HWND soundList);
void TestujDzwiek(platform::HWND dialog);
