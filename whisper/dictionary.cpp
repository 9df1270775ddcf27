// The dictionary's operations: creating, backing up and restoring dict.dat,
// learning words, and one keystroke's lookup. Each opens the file, does its
// walk and closes it again. An append writes its new chain before the link
// to it, so a failed or interrupted append leaves no link to garbage.
#include "whisper/dictionary.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/diag_log.h"
#include "base/reg_data.h"
#include "base/settings_key.h"
#include "platform/files.h"

using namespace platform;

namespace {

// The function-local static is built on first use, and BeforeLink and the test setter share this
// one object through the returned reference.
std::function<void()>& BeforeLinkHook() {
  static std::function<void()> hook;
  return hook;
}

void BeforeLink() {
  if (const auto& hook = BeforeLinkHook()) hook();
}

// Keeps the low byte, so U+0142 would come out as 0x42, the byte of 'B'. Learning rejects words
// with such characters before they get here.
BYTE ByteOf(char16_t c) {
  return static_cast<BYTE>(c & 0xFF);
}

// Appends the chain for text and only then points the node at offset to it.
void AppendAlternative(HANDLE file, DWORD offset, BYTE ch, std::u16string_view text) {
  constexpr char16_t kCaller[] = u"DbSzukajWDrzewie";
  // The offset must be taken before the write: it is where the new chain's first node will land,
  // and it also leaves the file position where DbDodajFraze writes.
  const DWORD end = SetFilePointer(file, 0, nullptr, FILE_END);
  if (end == INVALID_SET_FILE_POINTER) {
    LogError(u"SetFilePointer4", kCaller);
    return;
  }
  if (!DbDodajFraze(file, text)) return;
  BeforeLink();
  // The node is rewritten whole, so its own ch goes back unchanged beside the new link.
  DictWriteNode(file, offset, {end, ch}, kCaller, u"SetFilePointer3", u"WriteFile");
}

// Learns word into the open file.
void AddWord(HANDLE file, std::u16string_view word) {
  constexpr char16_t kCaller[] = u"DbDodajSlowo";
  // For "ab" in an empty file the header takes bytes 0 to 1023, the chain 'b', end goes to 1024,
  // and slot 97 ('a') is then set to 1024.
  const DWORD size = GetFileSize(file, nullptr);
  if (size == INVALID_FILE_SIZE) {
    LogError(u"GetFileSize", kCaller);
    return;
  }
  DictHeader header{};
  if (size == 0) {
    // An empty file is an empty dictionary.
    if (DbZapiszNaglowek(file, header) != kDictHeaderBytes) return;
  } else if (DbCzytajNaglowek(file, header) != kDictHeaderBytes) {
    // Damage is reported when the file itself is too short for a header. A short read of a longer
    // file just ends the attempt.
    if (size < kDictHeaderBytes) DictReportDamage(file, size, kCaller);
    return;
  }
  // The slot stands for the first character, so nodes begin with the second. A one-character word
  // leaves an empty rest, stored as an end node alone.
  const BYTE slot = ByteOf(word.front());
  if (header[slot] != 0) {
    DbSzukajWDrzewie(file, word.substr(1), header[slot]);
    return;
  }
  const DWORD end = SetFilePointer(file, 0, nullptr, FILE_END);
  if (end == INVALID_SET_FILE_POINTER) {
    LogError(u"SetFilePointer", kCaller);
    return;
  }
  if (!DbDodajFraze(file, word.substr(1))) return;
  BeforeLink();
  // The slot changes only after the chain is written. Until the header is saved, the file still
  // says that no word starts with this byte.
  header[slot] = end;
  DbZapiszNaglowek(file, header);
}

DictLookup LookUp(WhisperList& list, HANDLE file, std::u16string_view typed, int maximum,
                  std::u16string_view caller) {
  if (typed.empty() || !DictStorable(typed.front())) return DictLookup::NoMatch;
  DictHeader header{};
  const DWORD read = DictReadHeader(file, header, caller);
  // Zero bytes read, as from a file just created, means nothing is stored and is not reported as
  // damage.
  if (read < kDictHeaderBytes) {
    if (read > 0) DictReportDamage(file, read, u"DbCzytajNaglowek");
    return DictLookup::NoMatch;
  }
  DWORD node = header[ByteOf(typed.front())];
  if (node == 0) return DictLookup::NoMatch;
  const auto block = std::make_unique<DictBlock>();
  // DbPorownujSlowa expects the block to hold its starting node already, so the first block is
  // loaded here.
  if (!DictReadBlock(file, node, *block, caller, u"SetFilePointer2", u"ReadFile2"))
    return DictLookup::NoMatch;
  // The header slot has already matched the first character. For a one-character word the position
  // therefore equals its size at once, and the completions start at the slot's own node.
  std::size_t position = 1;
  DbPorownujSlowa(file, *block, typed, position, node);
  if (position != typed.size()) return DictLookup::NoMatch;
  DbWypelnijWhisper(list, file, typed, node, maximum);
  return DictLookup::Matched;
}

}  // namespace

std::u16string DictFolder() {
  std::u16string folder;
  LONG code = 0;
  // An unopened key and a missing value both leave folder empty, and both lead to the installation
  // folder.
  if (HKEY key = OpenKey(kSettingsKey, &code)) {
    QueryTextValue(key, u"dictpath", kFolderBytes, folder);
    RegCloseKey(key);
  }
  return folder.empty() ? RegCzytajInstallDir() : WithSeparator(std::move(folder));
}

std::u16string DictFilePath() {
  return DictFolder() + kDictFileName;
}

HANDLE DictOpen(std::u16string_view caller, std::u16string_view call) {
  const std::u16string path = DictFilePath();
  // Share mode 0 makes the handle exclusive: while it is open, a second open of the file fails.
  // Each operation must close its handle before calling another that opens the dictionary.
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) LogError(call, caller);
  return file;
}

int DbTworzSlownik(int flag) {
  constexpr char16_t kCaller[] = u"DbTworzSlownik";
  const std::u16string path = DictFilePath();
  const std::array<BYTE, kDictHeaderBytes> zeros{};
  DWORD written = 0;
  HANDLE file = INVALID_HANDLE_VALUE;
  if (flag != 0) {
    file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      LogError(u"CreateFile", kCaller);
      return 1;
    }
    if (!WriteFile(file, zeros.data(), kDictHeaderBytes, &written, nullptr)) LogError(u"WriteFile", kCaller);
  } else {
    file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      LogError(u"CreateFile2", kCaller);
      return 1;
    }
    // Without the flag, the header is written just for a file of size 0, so words already learnt
    // survive.
    const DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE) {
      LogError(u"GetFileSize", kCaller);
    } else if (size == 0 && !WriteFile(file, zeros.data(), kDictHeaderBytes, &written, nullptr)) {
      LogError(u"WriteFile2", kCaller);
    }
  }
  // The handle has to be closed before the seed line is taught, because DbDodajSlowo opens the
  // file exclusively for each word.
  if (!CloseHandle(file)) LogError(u"CloseHandle", kCaller);
  DbDodajLinie(kDictSeedLine);
  return 1;
}

int DbCopy(std::u16string_view source, std::u16string_view destination) {
  const std::u16string folder = DictFolder();
  const std::u16string from = folder + std::u16string(source);
  const std::u16string to = folder + std::u16string(destination);
  if (!CopyFile(from.c_str(), to.c_str(), FALSE)) LogError(u"CopyFile", u"DbCopy");
  return 1;
}

int DbBackup() {
  return DbCopy(kDictFileName, kDictBackupName);
}

int DbRestore() {
  return DbCopy(kDictBackupName, kDictFileName);
}

int DbDodajLinie(std::u16string_view line) {
  std::size_t start = 0;
  // Given "ab cd", the pieces start at 0 and 3, and start then becomes 6, past the size of 5.
  // Doubled or trailing blanks give empty pieces, which the minimum length drops.
  while (start <= line.size()) {
    std::size_t blank = line.find(u' ', start);
    if (blank == std::u16string_view::npos) blank = line.size();
    const std::u16string_view piece = line.substr(start, blank - start);
    if (piece.size() >= kDictMinWord) DbDodajSlowo(piece.substr(0, kDictMaxWord));
    start = blank + 1;
  }
  return 1;
}

int DbDodajSlowo(std::u16string_view word) {
  constexpr char16_t kCaller[] = u"DbDodajSlowo";
  if (word.empty() || word.size() > kDictMaxWord) return 1;
  // One character that can't be stored rejects the whole word, since its low byte would spell a
  // different one.
  if (!std::all_of(word.begin(), word.end(), DictStorable)) return 1;
  HANDLE file = DictOpen(kCaller, u"CreateFile");
  if (file == INVALID_HANDLE_VALUE) return 1;
  AddWord(file, word);
  if (!CloseHandle(file)) LogError(u"CloseHandle", kCaller);
  return 1;
}

// If "car" is stored with 'a' at 1024, 'r' at 1029 and the end at 1034, adding "cat" matches 'a',
// finds 'r' without an alternative, appends 't', end at 1039 and sets the link of node 1029 to
// 1039.
int DbSzukajWDrzewie(HANDLE file, std::u16string_view rest, DWORD start) {
  constexpr char16_t kCaller[] = u"DbSzukajWDrzewie";
  const DWORD size = GetFileSize(file, nullptr);
  if (size == INVALID_FILE_SIZE) {
    LogError(u"GetFileSize", kCaller);
    return 1;
  }
  const auto block = std::make_unique<DictBlock>();
  bool firstBlock = true;
  DWORD node = start;
  std::size_t next = 0;  // the character of rest to place; rest.size() is its end
  int alternatives = 0;
  for (;;) {
    // The sum is done in 64 bits so that an offset near the DWORD limit can't wrap round and pass
    // the check.
    if (node < kDictHeaderBytes || static_cast<std::uint64_t>(node) + kDictNodeBytes > size ||
        alternatives >= kDictMaxAlternatives) {
      DictReportDamage(file, node, kCaller);
      return 1;
    }
    if (firstBlock || !block->Holds(node)) {
      if (!DictReadBlock(file, node, *block, kCaller, firstBlock ? u"SetFilePointer" : u"SetFilePointer2",
                         firstBlock ? u"ReadFile" : u"ReadFile2")) {
        return 1;
      }
      firstBlock = false;
      if (!block->Holds(node)) return 1;  // the file changed under the walk
    }
    const DictNode here = block->NodeAt(node);
    // Past the last character the walk looks for byte 0, the end node. Storable characters are
    // never 0, so the two can't be confused.
    const BYTE wanted = next < rest.size() ? ByteOf(rest[next]) : 0;
    if (here.ch == wanted) {
      if (next == rest.size()) return 1;  // stored already
      ++next;
      node += kDictNodeBytes;
      alternatives = 0;
    } else if (here.next == 0) {
      AppendAlternative(file, node, here.ch, rest.substr(next));
      return 1;
    } else if (here.next <= node) {
      // Chains are appended at the end, so a valid link points forward. Refusing others also keeps
      // a damaged file from looping the walk.
      DictReportDamage(file, node, kCaller);
      return 1;
    } else {
      node = here.next;
      ++alternatives;
    }
  }
}

// NotOpened is kept apart from NoMatch so that a caller can tell an unreachable file from a word
// without completions.
DictLookup DbLookup(WhisperList& list, std::u16string_view typed, int maximum, std::u16string_view caller) {
  HANDLE file = DictOpen(caller, u"CreateFile");
  if (file == INVALID_HANDLE_VALUE) return DictLookup::NotOpened;
  const DictLookup result = LookUp(list, file, typed, maximum, caller);
  if (!CloseHandle(file)) LogError(u"CloseHandle", caller);
  return result;
}

int TeachSentLine(std::u16string_view line) {
  if (RegCzytajLONG(u"whspteach") != 0) DbDodajLinie(line);
  return 1;
}

void SetDictBeforeLinkHookForTests(std::function<void()> hook) {
  BeforeLinkHook() = std::move(hook);
}
