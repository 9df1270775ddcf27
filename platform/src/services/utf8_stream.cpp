#include <cstring>

#include "platform/textconv.h"
#include "services/utf8_codec.h"

namespace platform {

std::u16string Utf8StreamDecoder::Feed(const char* bytes, std::size_t n) {
  std::u16string out;
  FeedInto(bytes, n, out);
  return out;
}

void Utf8StreamDecoder::FeedInto(const char* bytes, std::size_t n, std::u16string& out) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes);
  if (pendingLen_ != 0) {
    // Finish the kept sequence with the first bytes of this piece; at most
    // three more bytes can belong to it.
    unsigned char joined[8];
    std::memcpy(joined, pending_, pendingLen_);
    const std::size_t take = n < 4 ? n : 4;
    if (take != 0) std::memcpy(joined + pendingLen_, in, take);
    const std::size_t total = pendingLen_ + take;
    const std::size_t used = utf8::Decode(joined, total, false, out, nullptr);
    if (used < pendingLen_) {
      // Still incomplete: the whole piece was too short to finish it.
      std::memcpy(pending_, joined + used, total - used);
      pendingLen_ = total - used;
      return;
    }
    // Whatever of this piece the join consumed is done; restart after it.
    const std::size_t fromPiece = used - pendingLen_;
    pendingLen_ = 0;
    in += fromPiece;
    n -= fromPiece;
  }
  const std::size_t used = utf8::Decode(in, n, false, out, nullptr);
  pendingLen_ = n - used;
  if (pendingLen_ != 0) std::memcpy(pending_, in + used, pendingLen_);
}

std::u16string Utf8StreamDecoder::Flush() {
  std::u16string out;
  utf8::Decode(pending_, pendingLen_, true, out, nullptr);
  pendingLen_ = 0;
  return out;
}

}  // namespace platform
