// The textured owner-drawn buttons of the dialogs.
#pragma once

#include "platform/controls.h"
#include "platform/types.h"

// The grey face a disabled textured button shows.
constexpr int IDB_TEXTURE_DISABLED = 5212;

// DrawBtnBkgndTexture: a textured button (the bitmap in three slices) with
// its text; a disabled button gets the grey face and grey text.
int DrawBtnBkgndTexture(platform::HWND button, platform::HBITMAP bitmap,
                        const platform::DRAWITEMSTRUCT* item);
