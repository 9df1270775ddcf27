// A command line built from a prompt's answer.
#include <string>

#include "commands/commands.h"
#include "base/prompt_answers.h"

// Joins command, first and the prompt's answer with single blanks, leaving out empty parts, and
// runs the line through ParsujKomende, with first as tab name.
int SendCommand(platform::HWND hwndTab, int socket, std::u16string_view command, std::u16string_view first) {
  std::u16string line(command);
  if (!first.empty()) line.append(u" ").append(first);
  const std::u16string answer = TakePromptAnswer();
  if (!answer.empty()) line.append(u" ").append(answer);
  return ParsujKomende(hwndTab, line, first, socket);
}
