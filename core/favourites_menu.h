// The Favorites drop-down's commands: a sentence into the input line, and
// the prompts that add and remove one.
#pragma once

#include "platform/types.h"

// A favourite's identifier: its text and one blank replace the input
// line's selection (at the caret when nothing is selected). Nothing is sent.
void InsertFavourite(int command);
// "Add": the one-field prompt; a non-empty answer becomes the last sentence.
void AddFavourite(platform::HWND hwnd);
// "Remove": the pick-from-list prompt; the chosen sentence is removed.
void RemoveFavourite(platform::HWND hwnd);
