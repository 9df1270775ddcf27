// Chat logs of channels and queries written to a folder of the test's home,
// on a fixed day (2006-05-17), without time stamps.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "display/log_names.h"
#include "display_fixture.h"

class LogFolderTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    FixClock(2006, 5, 17, 9, 7);
    logDir = home.path() + "/logs/";
    std::filesystem::create_directories(logDir);
    SetText(kSettingsKey, u"logpath", platform::FromUtf8(logDir));
    SetSetting(u"tstamps", 0);
    for (const char16_t* name : {u"logchan", u"logpriv"}) SetSetting(name, 1);
  }
  // The file a conversation's log of that day goes to.
  std::string PathOf(std::u16string_view name, std::u16string_view day) const {
    return logDir + platform::ToUtf8(LogFileName(name, day));
  }
  std::string logDir;
};
