// The three prompt dialogs: one field, two fields, a pick from a list.
#pragma once

#include "base/prompt_answers.h"
#include "platform/types.h"

platform::INT_PTR DlgAdd1(platform::HWND dialog, platform::UINT msg, platform::WPARAM wParam,
                          platform::LPARAM lParam);
platform::INT_PTR DlgAdd2(platform::HWND dialog, platform::UINT msg, platform::WPARAM wParam,
                          platform::LPARAM lParam);
platform::INT_PTR DlgDel(platform::HWND dialog, platform::UINT msg, platform::WPARAM wParam,
                         platform::LPARAM lParam);

// Puts the three procedures where the lower layers open their prompts.
void ProvidePromptDialogs();
