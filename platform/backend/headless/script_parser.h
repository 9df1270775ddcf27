// Scenario files for headless runs: one command per line, parsed whole
// before anything runs.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

struct ScriptStep {
  enum class Kind { Tap, Hold, Drag, Key, Type, Wait, Command, Shot, Quit };
  Kind kind = Kind::Quit;
  int line = 0;         // 1-based line in the file
  int x1 = 0, y1 = 0;   // tap, hold, drag start
  int x2 = 0, y2 = 0;   // drag end
  UINT vk = 0;          // key
  UINT id = 0;          // command
  int ms = 0;           // wait
  std::u16string text;  // type
  std::string path;     // shot
};

// Parses the whole script. On the first bad line returns false and sets
// error to "script NAME:LINE: <what is wrong>"; steps is then left empty.
bool ParseScript(std::istream& in, const std::string& name, std::vector<ScriptStep>& steps,
                 std::string& error);
// Reads and parses a file; a file that cannot be opened is an error too.
bool LoadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error);
// The virtual key for a key name of the script ("Enter", "Left", "a", "7"); 0 if unknown.
UINT ScriptKeyCode(const std::string& name);

}  // namespace platform
