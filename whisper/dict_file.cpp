// dict.dat's bytes and the read-side walks. Every walk trusts nothing it
// reads: a node must lie inside the block in hand, `next` must point forward,
// and the completion walk goes no deeper than its word buffer, so a damaged
// file ends a walk instead of hanging it or reading outside a block.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/diag_log.h"
#include "platform/error.h"
#include "platform/files.h"
#include "whisper/dictionary.h"

using namespace platform;

namespace {

// Little-endian, put together byte by byte, so it works at any alignment: 2C 01 00 00 gives 300.
// The casts come before the shifts to keep the top byte out of the sign bit of an int.
DWORD ReadDword(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

void PutDword(BYTE* p, DWORD value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(value >> (8 * i));
}

std::u16string Decimal(std::uint64_t value) {
  std::u16string out;
  for (char c : std::to_string(value)) out.push_back(static_cast<char16_t>(c));
  return out;
}

// Seeks to an absolute offset; false (logged) when it cannot.
bool SeekTo(HANDLE file, DWORD offset, std::u16string_view caller, std::u16string_view call) {
  LONG high = 0;
  // Passing a high half makes the low half count as unsigned, so offsets from 0x80000000 up do not
  // turn negative. INVALID_SET_FILE_POINTER can also be a valid low half, so the last error
  // decides.
  if (SetFilePointer(file, static_cast<LONG>(offset), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
      GetLastError() != ERROR_SUCCESS) {
    LogError(call, caller);
    return false;
  }
  return true;
}

// stopped ends the recursion at every level, while damaged makes DbWypelnijWhisper discard what
// was collected. A failed read sets only stopped, so the words found until then are kept.
void StopDamaged(DictCollect& walk, DWORD offset) {
  DictReportDamage(walk.file, offset, u"DbZbierzSlowa");
  walk.stopped = true;
  walk.damaged = true;
}

}  // namespace

bool DictBlock::Holds(DWORD node) const {
  // The whole node must fit: in a block at 1000 with length 20, node 1019 is refused. The first
  // test keeps the unsigned subtraction from wrapping, and the 64-bit sum cannot overflow.
  return node >= offset && static_cast<std::uint64_t>(node - offset) + kDictNodeBytes <= length;
}

// Does no checking, so Holds must have accepted the node first. The link takes the first four
// bytes and the character the fifth.
DictNode DictBlock::NodeAt(DWORD node) const {
  const BYTE* p = bytes.data() + (node - offset);
  return {ReadDword(p), p[4]};
}

// Returns the number of bytes written, 0 when the seek fails.
DWORD DbZapiszNaglowek(HANDLE file, const DictHeader& header) {
  constexpr char16_t kCaller[] = u"DbZapiszNaglowek";
  if (!SeekTo(file, 0, kCaller, u"SetFilePointer")) return 0;
  std::array<BYTE, kDictHeaderBytes> bytes{};
  for (DWORD i = 0; i < kDictHeaderSlots; ++i) PutDword(bytes.data() + 4 * i, header[i]);
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), kDictHeaderBytes, &written, nullptr)) LogError(u"WriteFile", kCaller);
  return written;
}

DWORD DictReadHeader(HANDLE file, DictHeader& header, std::u16string_view caller) {
  header.fill(0);
  if (!SeekTo(file, 0, caller, u"SetFilePointer")) return 0;
  std::array<BYTE, kDictHeaderBytes> bytes{};
  DWORD read = 0;
  if (!ReadFile(file, bytes.data(), kDictHeaderBytes, &read, nullptr)) LogError(u"ReadFile", caller);
  // Only complete slots are taken over: a read of 10 bytes fills two, and the rest keep the zeros
  // set above. The returned byte count tells the caller how much was really there.
  for (DWORD i = 0; i < read / 4; ++i) header[i] = ReadDword(bytes.data() + 4 * i);
  return read;
}

DWORD DbCzytajNaglowek(HANDLE file, DictHeader& header) {
  return DictReadHeader(file, header, u"DbCzytajNaglowek");
}

// The caller and call names serve only the log, so a failure is reported under the routine that
// asked for the write.
bool DictWriteNode(HANDLE file, DWORD offset, DictNode node, std::u16string_view caller,
                   std::u16string_view seekCall, std::u16string_view writeCall) {
  if (!SeekTo(file, offset, caller, seekCall)) return false;
  BYTE bytes[kDictNodeBytes] = {};
  PutDword(bytes, node.next);
  bytes[4] = node.ch;
  DWORD written = 0;
  if (!WriteFile(file, bytes, kDictNodeBytes, &written, nullptr)) {
    LogError(writeCall, caller);
    return false;
  }
  return true;
}

bool DictReadBlock(HANDLE file, DWORD offset, DictBlock& block, std::u16string_view caller,
                   std::u16string_view seekCall, std::u16string_view readCall) {
  block.offset = offset;
  // Set before the seek, so that after a failure Holds refuses every node instead of accepting old
  // bytes.
  block.length = 0;
  if (!SeekTo(file, offset, caller, seekCall)) return false;
  DWORD read = 0;
  const bool ok = ReadFile(file, block.bytes.data(), kDictBlockBytes, &read, nullptr);
  // A short read near the end of the file is no error; length then marks where the valid bytes
  // stop.
  block.length = read;
  if (!ok) LogError(readCall, caller);
  return ok;
}

void DictReportDamage(HANDLE file, DWORD offset, std::u16string_view caller) {
  // Each keystroke walks the file again: the same damage is reported once.
  struct Reported {
    std::u16string path;
    DWORD size = 0;
    DWORD offset = 0;
    std::u16string caller;
    bool operator==(const Reported&) const = default;
  };
  // Only the latest report is remembered, so two damaged places hit in turn are logged each time.
  // The file size is part of the comparison, so damage at the same offset is logged again once the
  // size has changed.
  static Reported last;
  Reported now{DictFilePath(), GetFileSize(file, nullptr), offset, std::u16string(caller)};
  if (now == last) return;
  last = std::move(now);
  LogErrorCode(ERROR_INVALID_DATA, u"ReadFile dict.dat damaged at " + Decimal(offset), caller);
}

// Writes at the current file position, which the caller must have set. "ab" becomes three nodes:
// a, b and the end node. Nodes of one word simply follow each other and need no link. Only the low
// byte of a character is stored, and a partial write returns 0.
int DbDodajFraze(HANDLE file, std::u16string_view text) {
  // One node per character, each without an alternative, then the end node.
  std::vector<BYTE> chain(kDictNodeBytes * (text.size() + 1), 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    chain[kDictNodeBytes * i + 4] = static_cast<BYTE>(text[i] & 0xFF);
  }
  DWORD written = 0;
  if (!WriteFile(file, chain.data(), static_cast<DWORD>(chain.size()), &written, nullptr)) {
    LogError(u"WriteFile", u"DbDodajFraze");
    return 0;
  }
  return written == chain.size() ? 1 : 0;
}

// Follows typed from node as far as it matches. The return value is 1 in every case; the result is
// position, the count of matched characters, and node, where the walk stopped. With "kot" linked
// to "dom" and "do" typed, k fails, its link leads to d, then d and o match, leaving position 2
// and node at m. The block must already hold the starting node.
int DbPorownujSlowa(HANDLE file, DictBlock& block, std::u16string_view typed, std::size_t& position,
                    DWORD& node) {
  constexpr char16_t kCaller[] = u"DbPorownujSlowa";
  int alternatives = 0;
  while (position < typed.size()) {
    if (node < kDictHeaderBytes || !block.Holds(node) || alternatives >= kDictMaxAlternatives) {
      DictReportDamage(file, node, kCaller);
      return 1;
    }
    const DictNode here = block.NodeAt(node);
    const char16_t c = typed[position];
    // A match continues with the node right behind this one. The count of alternatives starts
    // again, as the limit applies to each character position separately.
    if (DictStorable(c) && here.ch == c) {
      ++position;
      node += kDictNodeBytes;
      alternatives = 0;
    } else if (here.next == 0) {
      return 1;
    } else if (here.next <= node) {
      DictReportDamage(file, node, kCaller);
      return 1;
    } else {
      node = here.next;
      ++alternatives;
      // Reads afresh from the alternative, so the block starts at that node and its following
      // characters come along with it.
      if (!DictReadBlock(file, node, block, kCaller, u"SetFilePointer", u"ReadFile")) return 1;
    }
  }
  return 1;
}

// Lists the completions of typed, with offset being the node for the character after it. The
// return value is 1 even on failure, so the caller sees trouble only as an empty or shorter list.
int DbWypelnijWhisper(WhisperList& list, HANDLE file, std::u16string_view typed, DWORD offset, int maximum) {
  list.Clear();
  if (maximum < 1) return 1;
  const auto block = std::make_unique<DictBlock>();
  if (!DictReadBlock(file, offset, *block, u"DbWypelnijWhisper", u"SetFilePointer", u"ReadFile")) return 1;
  DictCollect walk{.list = list,
                   .file = file,
                   .word = std::u16string(typed),
                   .prefix = typed.size(),
                   .maximum = maximum < kDictMaxCompletions ? maximum : kDictMaxCompletions};
  // Fixes the depth limit: typed stays in front, and the padding is the room for completed
  // characters. The walk writes by index and never grows the string.
  walk.word.resize(typed.size() + kDictWordRoom, u'\0');
  // Holds would accept an offset inside the header, because the block was read from there, so this
  // needs its own test.
  if (offset < kDictHeaderBytes) {
    StopDamaged(walk, offset);
  } else {
    DbZbierzSlowa(walk, *block, offset, walk.prefix);
  }
  if (walk.damaged) list.Clear();
  return 1;
}

// Handles the alternatives of a node before the node itself, so words behind the link enter the
// list first. The depth is both the index into walk.word and the length of the word so far.
int DbZbierzSlowa(DictCollect& walk, const DictBlock& block, DWORD node, std::size_t depth) {
  if (walk.stopped) return 1;
  if (!block.Holds(node) || depth >= walk.word.size()) {
    StopDamaged(walk, node);
    return 1;
  }
  const DictNode here = block.NodeAt(node);
  const bool typedWordEnd = here.ch == 0 && depth == walk.prefix;
  if (typedWordEnd) {
    // A word is stored once: a second end for the typed word is damage, and
    // would let the walk run on without counting.
    if (walk.prefixEndSeen) {
      StopDamaged(walk, node);
      return 1;
    }
    walk.prefixEndSeen = true;
  }
  // The maximum limits the branches followed, not the calls to Add: each link taken leads to one
  // more word. Once it is reached, links are ignored and only the current word is finished.
  if (walk.count < walk.maximum && here.next != 0) {
    if (here.next <= node) {
      StopDamaged(walk, node);
      return 1;
    }
    // A separate block, since the current one is still needed for the node's own continuation once
    // the alternative returns. On the heap, so deep recursion does not pile blocks onto the stack.
    const auto alternative = std::make_unique<DictBlock>();
    if (!DictReadBlock(walk.file, here.next, *alternative, u"DbZbierzSlowa", u"SetFilePointer",
                       u"ReadFile")) {
      walk.stopped = true;
      return 1;
    }
    // The end of the typed word adds nothing to the list, so the link behind it leads to a
    // replacement, not to an extra word, and is not counted.
    if (!typedWordEnd) ++walk.count;
    DbZbierzSlowa(walk, *alternative, here.next, depth);
    if (walk.stopped) return 1;
  }
  // Must come after the alternative's walk, which writes its own characters into this slot and the
  // ones behind it.
  walk.word[depth] = static_cast<char16_t>(here.ch);
  if (here.ch != 0) {
    DbZbierzSlowa(walk, block, node + kDictNodeBytes, depth + 1);
  } else if (depth != walk.prefix) {
    // Cut at depth because the buffer may still hold the tail of a longer word from another
    // branch. The typed word itself, ending at the prefix length, is not offered as a completion.
    walk.list.Add(std::u16string_view(walk.word).substr(0, depth));
  }
  return 1;
}
