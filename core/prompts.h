// The three prompt dialogs: one field, two fields, a pick from a list.
#pragma once

#include "base/prompt_answers.h"
#include "platform/types.h"

// DlgAdd1 (add, one field): the one-field prompt; on OK the prompt answer.
platform::INT_PTR DlgAdd1(platform::HWND dialog, platform::UINT msg, platform::WPARAM wParam,
                          platform::LPARAM lParam);
// DlgAdd2 (add, two fields): the two-field prompt; on OK the first answer
// and the prompt answer.
platform::INT_PTR DlgAdd2(platform::HWND dialog, platform::UINT msg, platform::WPARAM wParam,
                          platform::LPARAM lParam);
// DlgDel (delete): the pick-from-list prompt; on "Remove" the chosen entry.
platform::INT_PTR DlgDel(platform::HWND dialog, platform::UINT msg, platform::WPARAM wParam,
                         platform::LPARAM lParam);

// Puts the three procedures where the lower layers open their prompts.
void ProvidePromptDialogs();
