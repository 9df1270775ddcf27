// MultiByteToWideChar and WideCharToMultiByte: UTF-8 is the only multibyte
// code page, so CP_ACP and CP_UTF8 behave alike.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/error.h"
#include "platform/textconv.h"
#include "services/utf8_codec.h"

namespace platform {

namespace {

bool IsUtf8CodePage(UINT codePage) {
  return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP || codePage == CP_UTF8;
}

int Fail(DWORD code) {
  SetLastError(code);
  return 0;
}

// Counts the terminator, so with a length of -1 the zero is converted as well and is included in
// the returned count.
std::size_t ZeroTerminatedLength(const char* s) {
  return std::strlen(s) + 1;
}

std::size_t ZeroTerminatedLength(const char16_t* s) {
  std::size_t n = 0;
  while (s[n] != 0) ++n;
  return n + 1;
}

// Copies the converted text out under the size rules; returns the count.
template <typename Char, typename Text>
int Deliver(const Text& text, Char* dst, int dstSize) {
  // The count is returned as an int, so a longer text could not be reported.
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  const int needed = static_cast<int>(text.size());
  // A size of 0 only asks for the room needed, and `dst` may be null then. Callers usually ask
  // first, allocate, then call again.
  if (dstSize == 0) return needed;
  // All or nothing: a buffer that is too small gets no partial text.
  if (needed > dstSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
  // No terminator is added. The output ends in zero only if the source range included one.
  std::memcpy(dst, text.data(), text.size() * sizeof(Char));
  return needed;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcBytes, LPWSTR dst, int dstChars) {
  if (!IsUtf8CodePage(codePage)) return Fail(ERROR_INVALID_PARAMETER);
  // For the code pages other than CP_UTF8 the low four flag bits are accepted too, but nothing
  // reads them afterwards.
  const DWORD allowed = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : (MB_ERR_INVALID_CHARS | 0x0F);
  if ((flags & ~allowed) != 0) return Fail(ERROR_INVALID_FLAGS);
  // -1 is the one negative length allowed and means zero-terminated; a length of 0 is an error,
  // not an empty result.
  if (src == nullptr || srcBytes == 0 || srcBytes < -1 || dstChars < 0 || (dstChars > 0 && dst == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  const std::size_t n = srcBytes == -1 ? ZeroTerminatedLength(src) : static_cast<std::size_t>(srcBytes);
  std::u16string text;
  std::size_t invalid = 0;
  utf8::Decode(reinterpret_cast<const unsigned char*>(src), n, true, text, &invalid);
  // Checked before Deliver, so strict callers get an error and an untouched buffer. Without the
  // flag the decoded text is delivered despite the invalid input.
  if (invalid != 0 && (flags & MB_ERR_INVALID_CHARS)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  return Deliver(text, dst, dstChars);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcChars, char* dst, int dstBytes,
                        const char* defaultChar, BOOL* usedDefaultChar) {
  if (!IsUtf8CodePage(codePage)) return Fail(ERROR_INVALID_PARAMETER);
  // CP_UTF8 refuses the default character arguments and any flag but the strict one. The other
  // code pages accept them, though `defaultChar` is not used in the conversion.
  if (codePage == CP_UTF8) {
    if ((flags & ~WC_ERR_INVALID_CHARS) != 0) return Fail(ERROR_INVALID_FLAGS);
    if (defaultChar != nullptr || usedDefaultChar != nullptr) return Fail(ERROR_INVALID_PARAMETER);
  }
  if (src == nullptr || srcChars == 0 || srcChars < -1 || dstBytes < 0 || (dstBytes > 0 && dst == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  const std::size_t n = srcChars == -1 ? ZeroTerminatedLength(src) : static_cast<std::size_t>(srcChars);
  std::string bytes;
  std::size_t unpaired = 0;
  utf8::Encode(std::u16string_view(src, n), bytes, &unpaired);
  if (unpaired != 0 && (flags & WC_ERR_INVALID_CHARS)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  // Set before the size is checked, so the caller gets the answer even when just asking for the
  // length or when the buffer is too small.
  if (usedDefaultChar != nullptr) *usedDefaultChar = unpaired != 0 ? TRUE : FALSE;
  return Deliver(bytes, dst, dstBytes);
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  // Exact for ASCII; other text needs more bytes and makes the string grow.
  out.reserve(text.size());
  utf8::Encode(text, out, nullptr);
  return out;
}

std::u16string FromUtf8(std::string_view bytes) {
  std::u16string out;
  // Enough for valid UTF-8, which never has more UTF-16 units than bytes: one byte gives one unit,
  // four bytes give a pair.
  out.reserve(bytes.size());
  utf8::Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), true, out, nullptr);
  return out;
}

}  // namespace platform
