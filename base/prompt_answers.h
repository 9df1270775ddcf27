// The answers the prompt dialogs leave for their caller, and the way the
// layers below the application core open one: the dialogs belong to core,
// which puts their procedures here when the main window is created.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

// Fields and list of the prompt templates.
constexpr int IDC_PROMPT_LABEL1 = 5001;
constexpr int IDC_PROMPT_EDIT1 = 5002;
constexpr int IDC_PROMPT_LABEL2 = 5003;
constexpr int IDC_PROMPT_EDIT2 = 5004;
constexpr int IDC_PICK_LABEL = 5005;
constexpr int IDC_PICK_LIST = 5006;

// Characters a field accepts, and the most an answer keeps.
constexpr int kPromptFieldLimit = 250;
constexpr int kFavouriteFieldLimit = 64;
constexpr int kPromptAnswerMax = 249;

// Keys that callers outside the menus use.
constexpr int PROMPT_NICK_IN_USE = 432;
constexpr int PROMPT_BAN_LIST = 368;
constexpr int PROMPT_QUIT = 40109;
constexpr int PROMPT_FAV_ADD = 40298;
constexpr int PROMPT_FAV_REMOVE = 40299;

// What the last confirmed prompt left; one copy shared by every prompt.
struct PromptResults {
  std::optional<std::u16string> answer;  // DlgAdd1's field, DlgAdd2's second
  std::optional<std::u16string> first;   // DlgAdd2's first field
  int chosen = -1;                       // DlgDel's entry
};
PromptResults& Prompts();
// Hands the prompt answer over (empty when none is left); none is kept.
std::u16string TakePromptAnswer();
std::u16string TakeFirstAnswer();

// The prompt dialogs' procedures; null until core provides them (a prompt
// opened before then fails as a dialog that cannot be created).
struct PromptDialogs {
  platform::DLGPROC oneField = nullptr;   // DlgAdd1
  platform::DLGPROC twoFields = nullptr;  // DlgAdd2
  platform::DLGPROC pickList = nullptr;   // DlgDel
};
PromptDialogs& PromptProcs();
