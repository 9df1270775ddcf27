// The bitmaps compiled into the program (resources/bitmaps/<id>.bmp).
#pragma once

// Registers every built-in bitmap with the platform under its resource id,
// so that LoadBitmap finds it. Called once at start-up, before any window.
void RegisterBuiltInBitmaps();
