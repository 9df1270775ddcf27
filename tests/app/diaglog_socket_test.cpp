// A socket failure: logged when asked, and the abort line in the status tab
// whatever "debug" is.
#include "app/client_fixture.h"
#include "platform/winsock.h"

using namespace platform;

namespace {

// Checks what a failed socket call does to the client: the last socket error is read and cleared,
// an abort line with its code goes to the status tab, and the connection counts as dropped.
// SetUp() marks the client connected and picks a distinctive colour, so both effects can be seen.
class SocketErrorTest : public clienttest::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    RegZapiszLONG(u"tstamps", 0);
    App().connected = 1;
    App().colours[COL_INFO] = 0x00123456;
    FixClock(2006, 3, 5, 9, 7);
  }
};

TEST_F(SocketErrorTest, ARefusedConnectionShowsTheAbortLineAndDropsTheConnection) {
  WSASetLastError(10061);
  EXPECT_EQ(LogSocketError(u"connect", u"polacz"), 1);
  ASSERT_EQ(StatusLines().size(), 1u);
  EXPECT_EQ(StatusLines()[0].text, u"*** [10061] Software caused connection abort");
  EXPECT_EQ(StatusLines()[0].colour, 0x00123456u);
  EXPECT_EQ(App().connected, 0);
  EXPECT_EQ(WSAGetLastError(), 0);
  EXPECT_FALSE(Exists(DataPath("errors.log")));
}

TEST_F(SocketErrorTest, ASecondReportOfTheSameFailureShowsNothingMore) {
  InstallWithDebug();
  WSASetLastError(10054);
  LogSocketError(u"recv", u"odb");
  // The first report has reset the error to 0, so this one logs code 0 and adds no abort line.
  LogSocketError(u"select2", u"odb");
  ASSERT_EQ(StatusLines().size(), 1u);
  EXPECT_EQ(StatusLines()[0].text, u"*** [10054] Software caused connection abort");
  EXPECT_EQ(
      ErrorLog(),
      "[2006.3.5][09:07]  odb\t\trecv : 10054\t\tAn existing connection was forcibly closed by the remote "
      "host.\r\n"
      "[2006.3.5][09:07]  odb\t\tselect2 : 0\t\tThe operation completed successfully.\r\n");
}

TEST_F(SocketErrorTest, TheAbortTextNeverChangesWithTheCode) {
  // The code is passed in directly here, so each call adds a line.
  for (DWORD code : {10060u, 11001u, 10050u}) {
    ShowSocketAbort(code);
  }
  ASSERT_EQ(StatusLines().size(), 3u);
  EXPECT_EQ(StatusLines()[1].text, u"*** [11001] Software caused connection abort");
}

}  // namespace
