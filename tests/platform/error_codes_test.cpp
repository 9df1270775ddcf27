/*
 * Checks the table that turns error numbers into message texts, both through the call that always
 * gives a text and through the one that reports whether a text exists.
 */
#include <gtest/gtest.h>

#include "platform/error.h"

namespace platform {
namespace {

// Each code has one text: two names on one number would show the wrong one.
TEST(ErrorCodesTest, TheCodesAddedForServicesHaveTheirOwnTexts) {
  const std::pair<DWORD, const char16_t*> cases[] = {
      {ERROR_CLIPBOARD_NOT_OPEN, u"Thread does not have a clipboard open."},
      {ERROR_INVALID_GW_COMMAND, u"Invalid GW_* command."},
      {ERROR_NOT_FOUND, u"Element not found."},
      {ERROR_NOT_READY, u"The device is not ready."},
      {WSAENOPROTOOPT,
       u"An unknown, invalid, or unsupported option or level was specified in a getsockopt or setsockopt "
       u"call."},
      {WSAVERNOTSUPPORTED, u"The socket library version requested is not supported."},
  };
  for (const auto& [code, text] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(GetErrorMessageText(code), text);
  }
}

// A failed lookup must leave the caller's string as it was, hence the "kept" marker.
// GetErrorMessageText has no such signal and builds a text around the number instead.
TEST(ErrorCodesTest, ACodeWithoutTextIsToldApartFromOneWithText) {
  std::u16string text = u"kept";
  EXPECT_FALSE(LookupErrorMessageText(4242, text));
  EXPECT_EQ(text, u"kept");
  EXPECT_EQ(GetErrorMessageText(4242), u"Unknown error 4242");
  EXPECT_TRUE(LookupErrorMessageText(ERROR_INVALID_HANDLE, text));
  EXPECT_EQ(text, u"The handle is invalid.");
}

}  // namespace
}  // namespace platform
