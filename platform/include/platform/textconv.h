// Conversions between UTF-16 text and the multibyte code page (UTF-8 here).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

constexpr UINT CP_ACP = 0;  // the "ANSI" code page: UTF-8 on this platform
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_THREAD_ACP = 3;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x01;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x08;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x80;

// Counting conventions of the handheld: a source length of -1 means
// zero-terminated (the terminator is converted and counted), an output size
// of 0 asks for the size needed, a too small output gives 0 and
// ERROR_INSUFFICIENT_BUFFER with nothing written. Bytes that are not valid
// UTF-8 are read as CP1252 (Windows Latin-1) unless MB_ERR_INVALID_CHARS is
// given, which makes them fail with ERROR_NO_UNICODE_TRANSLATION. Unpaired
// surrogates become U+FFFD unless WC_ERR_INVALID_CHARS is given.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcBytes, LPWSTR dst, int dstChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcChars, char* dst, int dstBytes,
                        const char* defaultChar, BOOL* usedDefaultChar);

// Whole-text conversions that never cut text: unpaired surrogates become
// U+FFFD, bytes that are not UTF-8 are read as CP1252.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

// The character a CP1252 byte stands for (the five undefined bytes 0x81,
// 0x8D, 0x8F, 0x90, 0x9D stand for the same code point).
char16_t Cp1252ToUnicode(unsigned char byte);

// Decodes a byte stream that arrives in pieces (socket receives): a UTF-8
// sequence cut between two pieces is kept until its rest arrives; bytes that
// cannot be UTF-8 are read as CP1252.
class Utf8StreamDecoder {
 public:
  std::u16string Feed(const char* bytes, std::size_t n);
  // Feed that appends to out instead of making a new text.
  void FeedInto(const char* bytes, std::size_t n, std::u16string& out);
  std::u16string Feed(std::string_view bytes) { return Feed(bytes.data(), bytes.size()); }
  // Ends the stream: a kept incomplete sequence is read as CP1252.
  std::u16string Flush();
  bool HasPending() const { return pendingLen_ != 0; }
  void Reset() { pendingLen_ = 0; }

 private:
  unsigned char pending_[4] = {};
  std::size_t pendingLen_ = 0;
};

}  // namespace platform
