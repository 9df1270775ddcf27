/*
 * Checks how script text becomes a list of ScriptStep records, and what error text comes back when
 * it cannot. Good input goes through ParseOk, which parses from a string stream and returns the
 * steps for field-by-field checks. Bad input is a table of BadLine rows run through one
 * parameterised test, which fixes the exact message, the line number and the emptied step list.
 * The last tests go through LoadScript, which takes a path instead of a stream.
 */
#include "backend/headless/script_parser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

using Kind = ScriptStep::Kind;

// EXPECT rather than ASSERT is used because a fatal assertion cannot leave a function that returns
// a value. Callers therefore check the number of steps before they index.
std::vector<ScriptStep> ParseOk(const std::string& text) {
  std::istringstream in(text);
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseScript(in, "s.txt", steps, error)) << error;
  return steps;
}

TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
  const auto steps = ParseOk(
      "# a comment\n"
      "\n"
      "tap 10 20\n"
      "  hold 5 6\n"
      "drag 1 2 30 40\n"
      "key Enter\n"
      "key q\n"
      "type hello  world \n"
      "wait 250\n"
      "command 40001\r\n"
      "shot out/screen one.png\n"
      "quit\n");
  ASSERT_EQ(steps.size(), 10u);
  EXPECT_EQ(steps[0].kind, Kind::Tap);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].x1, 10);
  EXPECT_EQ(steps[0].y1, 20);
  EXPECT_EQ(steps[1].kind, Kind::Hold);
  EXPECT_EQ(steps[1].line, 4);
  EXPECT_EQ(steps[1].x1, 5);
  EXPECT_EQ(steps[2].kind, Kind::Drag);
  EXPECT_EQ(steps[2].x2, 30);
  EXPECT_EQ(steps[2].y2, 40);
  EXPECT_EQ(steps[3].vk, 13u);
  // A letter key is reported by its capital's code, so q and Q are the same key.
  EXPECT_EQ(steps[4].vk, static_cast<UINT>('Q'));
  EXPECT_EQ(steps[5].kind, Kind::Type);
  EXPECT_EQ(steps[5].text, u"hello  world");  // inner blanks kept, trailing ones dropped
  EXPECT_EQ(steps[6].ms, 250);
  EXPECT_EQ(steps[7].id, 40001u);  // a CR line end is tolerated
  EXPECT_EQ(steps[8].path, "out/screen one.png");
  EXPECT_EQ(steps[9].kind, Kind::Quit);
  EXPECT_EQ(steps[9].line, 12);
}

TEST(ScriptParser, TypeKeepsUtf8TextAsUtf16) {
  // The last character takes four bytes in UTF-8 and becomes a surrogate pair, so the check covers
  // text outside the 16-bit range as well as the two-byte letters.
  const auto steps = ParseOk("type za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 \xf0\x9f\x98\x80\n");
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].text, u"za\u017c\u00f3\u0142\u0107 \U0001F600");
}

TEST(ScriptParser, KeyNames) {
  // Names match without regard to case, as "pagedown" shows, and 0 means that the name is not a
  // key. Single letters and digits give their own character code, but other single characters such
  // as "%" give 0.
  const std::pair<const char*, UINT> cases[] = {
      {"Enter", 13},    {"Backspace", 8}, {"Tab", 9},   {"Escape", 27}, {"Left", 0x25}, {"Right", 0x27},
      {"Up", 0x26},     {"Down", 0x28},   {"Home", 36}, {"End", 35},    {"Delete", 46}, {"PageUp", 33},
      {"PageDown", 34}, {"a", 'A'},       {"Z", 'Z'},   {"0", '0'},     {"9", '9'},     {"pagedown", 34},
      {"Foo", 0},       {"%", 0},         {"F1", 0},
  };
  for (const auto& [name, vk] : cases) EXPECT_EQ(ScriptKeyCode(name), vk) << name;
}

struct BadLine {
  const char* name;
  const char* text;
  // Holds only the reason; the test puts the script name and line number in front.
  const char* message;
};

class ScriptParserBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParserBadLine, StopsWithFileLineAndReason) {
  // Two good lines first: the error must name the third line, and nothing is kept.
  std::istringstream in(std::string("tap 1 1\n# note\n") + GetParam().text + "\nquit\n");
  // The list starts with one step in it, so the final check proves that a failed parse clears old
  // contents as well as the step from the good first line.
  std::vector<ScriptStep> steps{ScriptStep{}};
  std::string error;
  EXPECT_FALSE(ParseScript(in, "dir/s.txt", steps, error));
  EXPECT_EQ(error, std::string("script dir/s.txt:3: ") + GetParam().message);
  EXPECT_TRUE(steps.empty());
}

// The name column becomes part of the test name, so it must be unique and free of spaces and
// punctuation. The rows tell three failures apart: wrong argument count, text that is not a whole
// number, and a number outside its range. The WaitTooLong value does not fit in 32 bits, yet the
// message must repeat it in full.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParserBadLine,
    ::testing::Values(
        BadLine{"UnknownCommand", "tapp 1 2", "unknown command 'tapp'"},
        BadLine{"CommandInCapitals", "Tap 1 2", "unknown command 'Tap'"},
        BadLine{"TapWithOneArgument", "tap 1", "tap takes 2 arguments (X Y), got 1"},
        BadLine{"TapWithThreeArguments", "tap 1 2 3", "tap takes 2 arguments (X Y), got 3"},
        BadLine{"TapXNotANumber", "tap x 2", "tap: X 'x' is not a number"},
        BadLine{"TapYNotAWholeNumber", "tap 1 2.5", "tap: Y '2.5' is not a number"},
        BadLine{"TapXNegative", "tap -1 2", "tap: X -1 is out of range 0..32767"},
        BadLine{"HoldYTooLarge", "hold 1 99999", "hold: Y 99999 is out of range 0..32767"},
        BadLine{"DragWithThreeArguments", "drag 1 2 3", "drag takes 4 arguments (X1 Y1 X2 Y2), got 3"},
        BadLine{"DragY2NotANumber", "drag 1 2 3 b", "drag: Y2 'b' is not a number"},
        BadLine{"KeyWithoutName", "key", "key takes 1 argument (NAME), got 0"},
        BadLine{"KeyWithTwoNames", "key Enter Tab", "key takes 1 argument (NAME), got 2"},
        BadLine{"KeyUnknownName", "key Return", "key: unknown key name 'Return'"},
        BadLine{"TypeWithoutText", "type", "type needs the text to type"},
        BadLine{"TypeNotUtf8", "type \xff\xfe", "type: the text is not valid UTF-8"},
        BadLine{"WaitWithoutTime", "wait", "wait takes 1 argument (MS), got 0"},
        BadLine{"WaitNotANumber", "wait soon", "wait: MS 'soon' is not a number"},
        BadLine{"WaitTooLong", "wait 99999999999", "wait: MS 99999999999 is out of range 0..86400000"},
        BadLine{"CommandWithoutId", "command", "command takes 1 argument (ID), got 0"},
        BadLine{"CommandIdTooLarge", "command 70000", "command: ID 70000 is out of range 0..65535"},
        BadLine{"ShotWithoutFile", "shot", "shot needs a file name ending in .png"},
        BadLine{"ShotNotPng", "shot screen.bmp", "shot needs a file name ending in .png"},
        BadLine{"QuitWithAnArgument", "quit now", "quit takes 0 arguments (none), got 1"}),
    [](const auto& p) { return std::string(p.param.name); });

// This error has no line number, since no line was read.
TEST(ScriptParser, MissingFileIsAnError) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_FALSE(LoadScript("/nonexistent/zorby/none.txt", steps, error));
  EXPECT_EQ(error, "script /nonexistent/zorby/none.txt: cannot open the file");
}

TEST(ScriptParser, LoadsFromFile) {
  // The process id keeps test processes that run at the same time from sharing the file.
  const auto path =
      std::filesystem::temp_directory_path() / ("zorby_script_" + std::to_string(getpid()) + ".txt");
  std::ofstream(path) << "tap 3 4\nwait 10\n";
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(LoadScript(path.string(), steps, error)) << error;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1].kind, Kind::Wait);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace platform
