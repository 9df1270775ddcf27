/*
 * Runs the clipboard calls against the headless backend in place of a desktop. Text set through
 * the calls must turn up in the backend, and text put into the backend must be readable through
 * the calls. Whether the clipboard is open, and for which window, carries over from call to call,
 * so a test may end with it open and leave the closing to TearDown.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include "backend/headless/headless_backend.h"
#include "platform/error.h"

namespace platform {
namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { backend_ = &InstallHeadlessBackend(); }
  void TearDown() override {
    // CloseClipboard fails once nothing is open, which ends the loop; a clipboard left open could
    // otherwise refuse the next test.
    while (CloseClipboard()) {
    }
  }
  // Just a handle value to tell owners apart; no window is created for it.
  static HWND FakeWindow(std::uintptr_t id) { return reinterpret_cast<HWND>(id); }
  HeadlessBackend* backend_ = nullptr;
};

TEST_F(ClipboardTest, TextRoundTripsThroughTheBackend) {
  const std::u16string text = u"<nick> z\u00f3\u0142w \U0001F600 two lines joined";
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  HCLIPTEXT set = SetClipboardData(CF_UNICODETEXT, text);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(std::u16string(set), text);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(backend_->GetClipboardText(), text);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));

  ASSERT_TRUE(OpenClipboard(FakeWindow(0x100)));
  HCLIPTEXT got = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::u16string(got), text);
  EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, ReadsTextOthersPutThere) {
  backend_->SetClipboardText(u"pasted from the desktop");
  ASSERT_TRUE(OpenClipboard(nullptr));
  HCLIPTEXT got = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::u16string(got), u"pasted from the desktop");
}

TEST_F(ClipboardTest, TextEndsAtItsFirstZero) {
  std::u16string buffer(8, u'\0');  // a zero-filled buffer partly used
  buffer.replace(0, 3, u"abc");
  ASSERT_TRUE(OpenClipboard(nullptr));
  // All eight units are passed, five of them zeros, yet the backend must receive three.
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, buffer), nullptr);
  EXPECT_EQ(backend_->GetClipboardText(), u"abc");
}

TEST_F(ClipboardTest, EmptyClipboardHoldsNoText) {
  backend_->SetClipboardText(u"old");
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  EXPECT_EQ(SetClipboardData(CF_TEXT, u"x"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST_F(ClipboardTest, CallsNeedTheClipboardOpen) {
  backend_->SetClipboardText(u"kept");
  // Zeroing the error before each call proves that this call set it, not the one before.
  SetLastError(0);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  SetLastError(0);
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, u"x"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  SetLastError(0);
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  SetLastError(0);
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_EQ(backend_->GetClipboardText(), u"kept");
}

TEST_F(ClipboardTest, OneWindowHoldsItAtATime) {
  ASSERT_TRUE(OpenClipboard(FakeWindow(0x100)));
  EXPECT_TRUE(OpenClipboard(FakeWindow(0x100)));
  EXPECT_FALSE(OpenClipboard(FakeWindow(0x200)));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // One close is enough after two opens by the same window: opens are not counted.
  ASSERT_TRUE(CloseClipboard());
  EXPECT_TRUE(OpenClipboard(FakeWindow(0x200)));
}

}  // namespace
}  // namespace platform
