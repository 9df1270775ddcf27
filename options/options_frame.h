// What the files of the "Settings" dialog's frame hand each other: the look
// answers, the special lists' buttons and the sub-page switching.
#pragma once

#include <string_view>

#include "options/options_dialog.h"
#include "platform/controls.h"
#include "platform/types.h"

// The look (options_look.cpp).
platform::INT_PTR OpCtlColorBtn(platform::HWND dialog, platform::HDC hdc);
platform::INT_PTR OpCtlColorStatic(platform::HWND dialog, platform::HDC hdc, platform::HWND control);
// An owner-drawn button painted on its face bitmap; other items are left alone.
void OpDrawButton(const platform::DRAWITEMSTRUCT& item);
// A run-time window given the dialog's font and put below the template's
// controls, which lie over it.
void OpPlaceBehind(platform::HWND control, std::u16string_view caller);
// OpTabProc put in front of a control's own procedure.
void OpGiveTexture(platform::HWND control, std::u16string_view caller);

// The Info page's special lists (special_lists_page.cpp).
void OpSpListSwitch(platform::HWND dialog, OptionsState& state);
void OpSpListAdd(platform::HWND dialog, OptionsState& state);
void OpSpListDel(platform::HWND dialog, OptionsState& state);
