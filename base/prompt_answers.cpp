/*
 * Keeps the prompts' answers and procedures in statics built on first use; taking an answer
 * empties its slot, so a second take gives an empty string.
 */
#include "base/prompt_answers.h"

#include <utility>

PromptResults& Prompts() {
  static PromptResults results;
  return results;
}

std::u16string TakePromptAnswer() {
  return std::exchange(Prompts().answer, std::nullopt).value_or(u"");
}

std::u16string TakeFirstAnswer() {
  return std::exchange(Prompts().first, std::nullopt).value_or(u"");
}

PromptDialogs& PromptProcs() {
  static PromptDialogs procs;
  return procs;
}
