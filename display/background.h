// The background picture behind the scrollback, the user list and the input line.
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

// WczytajTlo (load the background): "bmpfile" loaded into memDC and blended
// toward white by "bmpblend"; returns the bitmap memDC held before, or null.
platform::HBITMAP WczytajTlo();
// CzytajSciezkeTla (read the background's path): the installation folder +
// "bmpfile" into path; 0 when no file is set.
int CzytajSciezkeTla(std::u16string& path);
// Moves every byte toward 255 by blend tenths (0 leaves it, 10 makes it 255).
void BlendTowardWhite(unsigned char* bytes, std::size_t count, platform::DWORD blend);
