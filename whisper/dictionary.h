// The word-completion dictionary "dict.dat": a character tree kept on disk.
// Every operation opens the file, walks only the nodes it needs by seeking and
// reading blocks, appends at the end or patches one link, and closes it again;
// nothing of the tree is held in memory.
//
// Layout (little-endian, no padding): a header of 256 slots of 4 bytes, the
// offset of the first node for words whose first character is the slot's
// byte (0: none); then nodes of 5 bytes, `next` (the offset of the next
// alternative at the same position, 0: none) and `ch` (the character's byte,
// 0: end of word). A node's continuation is the node 5 bytes further on.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/types.h"

inline constexpr platform::DWORD kDictHeaderSlots = 256;
inline constexpr platform::DWORD kDictHeaderBytes = 4 * kDictHeaderSlots;
inline constexpr platform::DWORD kDictNodeBytes = 5;
// A chain (the nodes of one append) always fits in one block.
inline constexpr platform::DWORD kDictBlockNodes = 256;
inline constexpr platform::DWORD kDictBlockBytes = kDictNodeBytes * kDictBlockNodes;
// Alternatives one position can have: one per byte value.
inline constexpr int kDictMaxAlternatives = 256;
// Pieces of a line shorter than this are not learnt; longer ones are cut.
inline constexpr std::size_t kDictMinWord = 2;
inline constexpr std::size_t kDictMaxWord = 250;
// Room the completion walk has after the typed word.
inline constexpr std::size_t kDictWordRoom = 256;
// The most completions one lookup lists, whatever maximum it is given.
inline constexpr int kDictMaxCompletions = 256;

inline constexpr char16_t kDictFileName[] = u"dict.dat";
inline constexpr char16_t kDictBackupName[] = u"dict_old.dat";
// The words every dictionary starts with, taught as one line.
inline constexpr char16_t kDictSeedLine[] =
    u"/join /part /msg /me /invite /list /names /whois /whowas /who /nick /quit /topic /kick /mode /ping "
    u"/notice /query /away /ison";

using DictHeader = std::array<platform::DWORD, kDictHeaderSlots>;

struct DictNode {
  platform::DWORD next = 0;
  platform::BYTE ch = 0;
};

// Up to kDictBlockBytes read at one offset (fewer at the end of the file).
struct DictBlock {
  platform::DWORD offset = 0;
  platform::DWORD length = 0;
  std::array<platform::BYTE, kDictBlockBytes> bytes{};
  // Whether the node at that file offset lies wholly inside the block.
  bool Holds(platform::DWORD node) const;
  // The node at that file offset; only for a node the block holds.
  DictNode NodeAt(platform::DWORD node) const;
};

// Whether a code unit has a byte of its own in the file: U+0001 to U+00FF,
// stored, matched and spelled back as exactly that byte. Any other unit would
// collide with another character or with the end marker.
constexpr bool DictStorable(char16_t c) {
  return c != 0 && c <= 0xFF;
}

// Where the completion walk puts what it finds (the suggestion window's rows).
class WhisperList {
 public:
  virtual ~WhisperList() = default;
  // Deletes every row.
  virtual void Clear() = 0;
  // Adds a completion as the last row (DbWhisperRefresh).
  virtual void Add(std::u16string_view completion) = 0;
};

// A WhisperList that keeps the completions as plain text, in order.
class CompletionList : public WhisperList {
 public:
  void Clear() override { words.clear(); }
  void Add(std::u16string_view completion) override { words.emplace_back(completion); }
  std::vector<std::u16string> words;
};

// The state of one completion walk (DbZbierzSlowa's arguments that stay the
// same from call to call).
struct DictCollect {
  WhisperList& list;
  platform::HANDLE file;
  std::u16string word;     // the typed word, then room for the stored rest
  std::size_t prefix = 0;  // the typed word's length
  int count = 1;
  int maximum = 0;
  bool prefixEndSeen = false;  // the typed word's own end node was met
  bool stopped = false;        // a read failed or the file is damaged
  bool damaged = false;
};

// How one keystroke's lookup ended.
enum class DictLookup {
  NotOpened,  // dict.dat could not be opened (logged)
  NoMatch,    // no stored word begins with the typed word
  Matched,    // the typed word is a stored prefix; the list was refilled
};

// The dictionary folder: "dictpath", or the installation folder when that
// value is absent or empty; always ending with a separator.
std::u16string DictFolder();
// dict.dat in the dictionary folder.
std::u16string DictFilePath();
// Opens dict.dat for reading and writing, creating it when absent; a failure
// is logged as call under caller and gives INVALID_HANDLE_VALUE.
platform::HANDLE DictOpen(std::u16string_view caller, std::u16string_view call);

// DbTworzSlownik (create the dictionary): creates dict.dat, or resets it to
// an empty header when flag is not 0, then teaches the seed words. Returns 1.
int DbTworzSlownik(int flag);
// DbCopy (copy): copies one file of the dictionary folder over another (bare
// names). Returns 1.
int DbCopy(std::u16string_view source, std::u16string_view destination);
// DbBackup (back up): dict.dat over dict_old.dat. Returns 1.
int DbBackup();
// DbRestore (restore): dict_old.dat over dict.dat. Returns 1.
int DbRestore();
// DbDodajLinie (add a line): learns every piece between blanks of 2 or more
// characters, cut to its first 250. Returns 1.
int DbDodajLinie(std::u16string_view line);
// DbDodajSlowo (add a word): learns one word of 1 to 250 storable characters;
// any other word is left out. Returns 1.
int DbDodajSlowo(std::u16string_view word);
// DbSzukajWDrzewie (search the tree): finds the place of rest (the word from
// its second character) below the node at start and appends what is missing,
// linking it only once it is written. Returns 1.
int DbSzukajWDrzewie(platform::HANDLE file, std::u16string_view rest, platform::DWORD start);
// DbDodajFraze (add a phrase): appends one chain for text, with its end node,
// in one write at the file's position. 1 when all of it was written, else 0.
int DbDodajFraze(platform::HANDLE file, std::u16string_view text);
// DbZapiszNaglowek (write the header): at offset 0. Returns the bytes written.
platform::DWORD DbZapiszNaglowek(platform::HANDLE file, const DictHeader& header);
// DbCzytajNaglowek (read the header): from offset 0; slots beyond a short
// file read as 0. Returns the bytes read.
platform::DWORD DbCzytajNaglowek(platform::HANDLE file, DictHeader& header);

// The header as DbCzytajNaglowek reads it, failing calls logged under caller.
platform::DWORD DictReadHeader(platform::HANDLE file, DictHeader& header, std::u16string_view caller);
// Rewrites the node at offset; a failing call is logged as seekCall or
// writeCall under caller and gives false.
bool DictWriteNode(platform::HANDLE file, platform::DWORD offset, DictNode node, std::u16string_view caller,
                   std::u16string_view seekCall, std::u16string_view writeCall);
// Reads the block at offset; a failing call is logged as seekCall or readCall
// under caller and gives false.
bool DictReadBlock(platform::HANDLE file, platform::DWORD offset, DictBlock& block,
                   std::u16string_view caller, std::u16string_view seekCall, std::u16string_view readCall);
// Logs damage found at a file offset, once for as long as the file stays the
// same size and the damage at the same place.
void DictReportDamage(platform::HANDLE file, platform::DWORD offset, std::u16string_view caller);

// DbPorownujSlowa (compare the words): the prefix walk. block holds node, the
// first node for typed[position]. Advances position over the typed characters
// that match and node to the first alternative after them; stops early when
// the prefix is not stored or the file is damaged. Returns 1.
int DbPorownujSlowa(platform::HANDLE file, DictBlock& block, std::u16string_view typed, std::size_t& position,
                    platform::DWORD& node);
// DbWypelnijWhisper (fill the whisper): clears list and adds the completions
// of typed found below the node at offset, at most maximum of them, in the
// walk's order; a damaged file leaves the list empty. Returns 1.
int DbWypelnijWhisper(WhisperList& list, platform::HANDLE file, std::u16string_view typed,
                      platform::DWORD offset, int maximum);
// DbZbierzSlowa (collect the words): the recursive completion walk from the
// node at that offset of block, at depth. Returns 1.
int DbZbierzSlowa(DictCollect& walk, const DictBlock& block, platform::DWORD node, std::size_t depth);

// One keystroke's lookup: opens dict.dat, reads its header, walks typed and,
// when all of it is stored, refills list (DbWypelnijWhisper). Failing calls
// are logged under caller. The file is closed again before returning.
DictLookup DbLookup(WhisperList& list, std::u16string_view typed, int maximum, std::u16string_view caller);
// A line the user sends: DbDodajLinie when "whspteach" is on. Returns 1.
int TeachSentLine(std::u16string_view line);

// For tests only: called after an append's chain is written and before the
// link to it is (a test kills the process there). Empty to remove.
void SetDictBeforeLinkHookForTests(std::function<void()> hook);
