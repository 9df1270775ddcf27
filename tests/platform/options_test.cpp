/*
 * Checks how a command line is split between the platform and the program running on it.
 * ParseOptions gets the arguments and a table of the program's options, fills an Options with the
 * platform's own settings and passes the rest on in programArgs. Most tests go through ParseOk,
 * which expects success, while a table of bad arguments checks the exact messages. The last tests
 * cover the usage text, the joining of arguments into one quoted string and the process-wide list
 * of registered options.
 */
#include "main/options.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// An empty value name marks an option that takes no value, as with "--verbose".
const std::vector<ProgramOption> kProgram = {
    {"--set", "NAME=VALUE", "change a setting"},
    {"--get", "NAME", "print a setting"},
    {"--verbose", "", "say more"},
};

Options ParseOk(const std::vector<std::string>& args) {
  Options options;
  std::string error;
  // Does not stop the test on failure; it prints the parser's message and hands back whatever was
  // filled in.
  EXPECT_TRUE(ParseOptions(args, kProgram, options, error)) << error;
  return options;
}

TEST(Options, Defaults) {
  const Options o = ParseOk({});
  EXPECT_FALSE(o.help);
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.scale, Options::kFitScale);
  EXPECT_EQ(o.width, 240);
  EXPECT_EQ(o.height, 320);
  EXPECT_TRUE(o.home.empty());
  EXPECT_TRUE(o.programArgs.empty());
}

TEST(Options, PlatformOptionsInBothSpellings) {
  const Options o = ParseOk({"--home", "/tmp/h", "--scale=3", "--size", "320x480", "--help"});
  EXPECT_EQ(o.home, "/tmp/h");
  EXPECT_EQ(o.scale, 3);
  EXPECT_EQ(o.width, 320);
  EXPECT_EQ(o.height, 480);
  EXPECT_TRUE(o.help);
  EXPECT_FALSE(o.headless);
}

TEST(Options, ScriptImpliesHeadless) {
  const Options o = ParseOk({"--script", "run.txt"});
  EXPECT_EQ(o.script, "run.txt");
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(ParseOk({"--headless"}).headless);
}

TEST(Options, ProgramOptionsAndTheRestGoToTheProgramInOrder) {
  // "--headless" is recognised between the program's options and taken out, and the others keep
  // their spelling and order. The "--" is dropped as well. After it "--scale" and "9" are passed
  // on unparsed, and "--bogus" causes no error.
  const Options o = ParseOk({"--set", "nick=ala", "--headless", "--get=nick", "--verbose", "plain", "--",
                             "--scale", "9", "--bogus"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scale, Options::kFitScale);  // after "--" nothing is the platform's
  const std::vector<std::string> expected = {"--set", "nick=ala", "--get=nick", "--verbose",
                                             "plain", "--scale",  "9",          "--bogus"};
  EXPECT_EQ(o.programArgs, expected);
}

// One rejected command line with the exact message expected for it.
struct BadArgs {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class OptionsBad : public ::testing::TestWithParam<BadArgs> {};

TEST_P(OptionsBad, RejectedWithAMessage) {
  Options o;
  // A value that differs from the default and from the scales in the table, so a write to it
  // before the error would show.
  o.scale = 7;
  std::string error;
  EXPECT_FALSE(ParseOptions(GetParam().args, kProgram, o, error));
  EXPECT_EQ(error, GetParam().message);
  EXPECT_EQ(o.scale, 7);  // nothing half-applied
}

// The limits belong to the allowed range: a scale of 1 or 8 is fine, 0 and 9 are not. A missing
// value and an empty one give different messages, as "--home" and "--home=" show.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsBad,
    ::testing::Values(
        BadArgs{"UnknownLongOption", {"--bogus"}, "unknown option '--bogus'"},
        BadArgs{"UnknownShortOption", {"-x"}, "unknown option '-x'"},
        BadArgs{"ScaleWithoutValue", {"--scale"}, "--scale needs a value (N)"},
        BadArgs{"ScaleZero", {"--scale", "0"}, "--scale: '0' is not a whole number from 1 to 8"},
        BadArgs{"ScaleAboveEight", {"--scale", "9"}, "--scale: '9' is not a whole number from 1 to 8"},
        BadArgs{"ScaleNotANumber", {"--scale=2x"}, "--scale: '2x' is not a whole number from 1 to 8"},
        BadArgs{"SizeWithoutHeight",
                {"--size", "240"},
                "--size: '240' is not WxH with W 120..4096 and H 160..4096"},
        BadArgs{"SizeTooNarrow",
                {"--size", "100x320"},
                "--size: '100x320' is not WxH with W 120..4096 and H 160..4096"},
        BadArgs{"SizeNegativeHeight",
                {"--size", "240x-5"},
                "--size: '240x-5' is not WxH with W 120..4096 and H 160..4096"},
        BadArgs{"HomeWithoutValue", {"--home"}, "--home needs a value (DIR)"},
        BadArgs{"HomeEmpty", {"--home="}, "--home needs a directory"},
        BadArgs{"ScriptEmpty", {"--script", ""}, "--script needs a file"},
        BadArgs{"HeadlessWithValue", {"--headless=1"}, "--headless takes no value"},
        BadArgs{"SetWithoutValue", {"--set"}, "--set needs a value (NAME=VALUE)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Options, UsageListsEveryOptionOnItsOwnLine) {
  const std::string usage = UsageText(kProgram);
  for (const char* name : {"--help", "--home DIR", "--scale N", "--size WxH", "--headless", "--script FILE",
                           "--set NAME=VALUE", "--get NAME", "--verbose"}) {
    // The line break and indent in front and the space behind make sure the name starts a line of
    // its own and is not merely mentioned in another option's help.
    EXPECT_NE(usage.find(std::string("\n  ") + name + " "), std::string::npos) << name;
  }
}

TEST(Options, CommandLineQuotesWhatWouldSplit) {
  EXPECT_EQ(JoinCommandLine({}), u"");
  EXPECT_EQ(JoinCommandLine({u"--set", u"nick=ala"}), u"--set nick=ala");
  // Arguments with a space and empty ones are put in quotes, since they would otherwise split or
  // vanish. Quotes inside get a backslash.
  EXPECT_EQ(JoinCommandLine({u"a b", u"", u"say \"hi\""}), u"\"a b\" \"\" \"say \\\"hi\\\"\"");
}

TEST(Options, ProgramOptionRegistrationReplacesTheSameName) {
  // The list is shared by the whole process and may already hold options, so only the growth is
  // checked: two registrations under one name add one entry, holding the second's text.
  const std::size_t before = ProgramOptions().size();
  EXPECT_TRUE(RegisterProgramOption("--zorby-test-option", "X", "first"));
  EXPECT_TRUE(RegisterProgramOption("--zorby-test-option", "", "second"));
  ASSERT_EQ(ProgramOptions().size(), before + 1);
  EXPECT_EQ(ProgramOptions().back().help, "second");
  EXPECT_TRUE(ProgramOptions().back().valueName.empty());
}

}  // namespace
}  // namespace platform
