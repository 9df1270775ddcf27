/*
 * Runs the Windows-style file calls against real files in a temporary folder and checks each
 * outcome from outside, through the standard library and stat. The fixture gives every test its
 * own folder and turns names into the UTF-16 paths the calls take. Most checks come in pairs: the
 * return value first, then GetLastError straight after it, before another call can change the
 * code. The tests go from single handles through whole-file operations and pattern searches to
 * atomic replacement, and the last one moves a file to another folder tree that is usually a
 * separate file system.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/textconv.h"
#include "temp_dir.h"

using namespace platform;

namespace {

std::u16string W(const std::string& s) {
  return FromUtf8(s);
}

// Reads in binary so that line ends are compared byte for byte. A file that cannot be opened gives
// an empty string, so tests that care about existence check it separately.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteText(const std::string& path, const std::string& text) {
  // The stream is a temporary that is flushed and closed at the end of the statement, so the
  // content is on the file before the next call opens it. Earlier content is replaced.
  std::ofstream(path, std::ios::binary) << text;
}

// Keeps only the permission bits. The struct starts zeroed, so a missing file yields 0 and not a
// random mode.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

class Files : public ::testing::Test {
 protected:
  TempDir tmp;
  std::u16string Path(const std::string& name) { return W(tmp / name); }
};

TEST_F(Files, WriteSeekReadAndSizeOnOneHandle) {
  HANDLE h = CreateFile(Path("a.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  EXPECT_EQ(GetFileSize(h, nullptr), 11u);
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  char buf[16] = {};
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "world");
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(n, 0u);  // end of file is a successful empty read
  // Five back from the end of 11 bytes is 6, and one back from there is 5, the place of the space.
  // The one-byte write turns it into "_" and leaves the position at 6.
  EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
  EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_CURRENT), 5u);
  ASSERT_TRUE(WriteFile(h, "_", 1, &n, nullptr));
  // From position 6 this would land at -94, before the start of the file, so the call is refused
  // with its own error code.
  EXPECT_EQ(SetFilePointer(h, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(ReadAll(tmp / "a.bin"), "hello_world");
  // The handle was closed just above; a second close must be noticed and reported, not accepted.
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// One way of opening, with the file present or absent beforehand. A null content means that no
// file may exist afterwards.
struct DispositionCase {
  const char* name;
  DWORD disposition;
  bool exists;
  bool opens;
  DWORD error;          // last error after the call
  const char* content;  // file content after writing "new" (or untouched)
};

class CreateFileDisposition : public Files, public ::testing::WithParamInterface<DispositionCase> {};

TEST_P(CreateFileDisposition, OpensCreatesOrRefusesAsAsked) {
  const auto& c = GetParam();
  if (c.exists) WriteText(tmp / "f.txt", "old text");
  // A marker that no row expects, so rows with ERROR_SUCCESS prove that a successful open resets
  // the last error.
  SetLastError(12345);
  HANDLE h = CreateFile(Path("f.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, c.disposition,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
  EXPECT_EQ(GetLastError(), c.error);
  if (h != INVALID_HANDLE_VALUE) {
    DWORD n = 0;
    // Writing starts at offset 0. An open that keeps the content therefore turns "old text" into
    // "new text", while one that truncates leaves just "new".
    EXPECT_TRUE(WriteFile(h, "new", 3, &n, nullptr));
    EXPECT_TRUE(CloseHandle(h));
  }
  EXPECT_EQ(std::filesystem::exists(tmp / "f.txt"), c.content != nullptr);
  if (c.content) {
    EXPECT_EQ(ReadAll(tmp / "f.txt"), c.content);
  }
}

// CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file and still set ERROR_ALREADY_EXISTS, so
// the last error alone does not tell failure; the handle does.
INSTANTIATE_TEST_SUITE_P(
    Table, CreateFileDisposition,
    ::testing::Values(
        DispositionCase{"CreateNewAbsent", CREATE_NEW, false, true, ERROR_SUCCESS, "new"},
        DispositionCase{"CreateNewPresent", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old text"},
        DispositionCase{"CreateAlwaysAbsent", CREATE_ALWAYS, false, true, ERROR_SUCCESS, "new"},
        DispositionCase{"CreateAlwaysPresent", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "new"},
        DispositionCase{"OpenExistingAbsent", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        DispositionCase{"OpenExistingPresent", OPEN_EXISTING, true, true, ERROR_SUCCESS, "new text"},
        DispositionCase{"OpenAlwaysAbsent", OPEN_ALWAYS, false, true, ERROR_SUCCESS, "new"},
        DispositionCase{"OpenAlwaysPresent", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "new text"},
        DispositionCase{"TruncateAbsent", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        DispositionCase{"TruncatePresent", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, "new"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Files, FailuresAreReportedWithTheirCodes) {
  std::filesystem::create_directory(tmp / "dir");
  struct Case {
    std::string path;
    DWORD access;
    DWORD disposition;
    DWORD error;
  };
  // The first two rows separate a missing file in an existing folder from a missing folder, which
  // have different codes. A folder cannot be opened as a file, and 99 is no valid disposition.
  const Case cases[] = {
      {"missing.txt", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {"nofolder/x.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {"dir", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {"x.txt", GENERIC_READ, 99, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(CreateFile(Path(c.path).c_str(), c.access, 0, nullptr, c.disposition, 0, nullptr),
              INVALID_HANDLE_VALUE)
        << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  WIN32_FIND_DATA fd;
  EXPECT_EQ(GetFileAttributes(Path("missing.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // As with opening, a missing folder is told apart from a folder in which nothing matches; the
  // latter gives ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(FindFirstFile(Path("nofolder/*").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(Files, ReadAndWriteNeedTheMatchingAccess) {
  WriteText(tmp / "r.txt", "abc");
  HANDLE h = CreateFile(Path("r.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Starts at a non-zero value so that the check below proves the refused write sets the count to
  // 0.
  DWORD n = 7;
  EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(n, 0u);
  CloseHandle(h);
  h = CreateFile(Path("r.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  char c;
  EXPECT_FALSE(ReadFile(h, &c, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(h);
}

TEST_F(Files, AShortWriteIsReportedAsDiskFull) {
  // A file size limit makes the kernel stop the write part way, as a full disk does.
  HANDLE h = CreateFile(Path("big.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // The default action of SIGXFSZ would end the test process. With the signal ignored, a write
  // beyond the limit just returns an error.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, so the process is allowed to raise it again afterwards.
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string data(300, 'x');
  DWORD n = 0;
  const BOOL ok = WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &n, nullptr);
  // Saved at once, because restoring the limit and the handler makes further system calls. The
  // limit applies to the whole process, so it is lifted before the checks, which may write output
  // of their own.
  const DWORD error = GetLastError();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, ERROR_DISK_FULL);
  // 100 of the 300 bytes fit under the limit. The count reports them even though the call as a
  // whole fails.
  EXPECT_EQ(n, 100u);
  CloseHandle(h);
}

TEST_F(Files, BackslashIsTheSeparatorAndTextIsUtf8OnDisk) {
  std::filesystem::create_directory(tmp / "logs");
  const std::u16string path = W(tmp.path()) + u"\\logs\\#zażółć.2006-05-17.txt";
  HANDLE h = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  // The escaped bytes are the UTF-8 form of the four Polish letters in the name above, so this
  // checks the name as stored on disk without using the conversion under test.
  EXPECT_TRUE(std::filesystem::exists(tmp / "logs/#za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87.2006-05-17.txt"));
}

TEST_F(Files, OwnerOnlyFilesAreCreatedAndRewrittenPrivate) {
  HANDLE h = CreateFile(Path("servers.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OWNER_ONLY, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(ModeOf(tmp / "servers.txt"), 0600u);
  // Loosens the mode by hand. The mode given to open() applies only when a file is created, so
  // rewriting an existing file has to tighten its permissions explicitly.
  chmod((tmp / "servers.txt").c_str(), 0644);
  h = CreateFile(Path("servers.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_OWNER_ONLY,
                 nullptr);
  CloseHandle(h);
  EXPECT_EQ(ModeOf(tmp / "servers.txt"), 0600u);
}

TEST_F(Files, CopyMoveAndDeleteKeepTheirRules) {
  WriteText(tmp / "dict.dat", "tree");
  WriteText(tmp / "other.dat", "other");
  EXPECT_TRUE(CopyFile(Path("dict.dat").c_str(), Path("dict_old.dat").c_str(), TRUE));
  EXPECT_EQ(ReadAll(tmp / "dict_old.dat"), "tree");
  // TRUE as the last argument means that an existing target must not be touched; the same copy
  // with FALSE below replaces it.
  EXPECT_FALSE(CopyFile(Path("other.dat").c_str(), Path("dict_old.dat").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(ReadAll(tmp / "dict_old.dat"), "tree");
  EXPECT_TRUE(CopyFile(Path("other.dat").c_str(), Path("dict_old.dat").c_str(), FALSE));
  EXPECT_EQ(ReadAll(tmp / "dict_old.dat"), "other");
  EXPECT_FALSE(CopyFile(Path("none.dat").c_str(), Path("x.dat").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // A failed copy may not leave a partial file under the temporary name either.
  EXPECT_FALSE(std::filesystem::exists(tmp / "x.dat.tmp"));

  // The POSIX rename would silently replace the target, so this refusal has to be provided by
  // MoveFile itself.
  EXPECT_FALSE(MoveFile(Path("dict.dat").c_str(), Path("other.dat").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(MoveFile(Path("dict.dat").c_str(), Path("moved.dat").c_str()));
  EXPECT_EQ(ReadAll(tmp / "moved.dat"), "tree");
  EXPECT_TRUE(DeleteFile(Path("moved.dat").c_str()));
  EXPECT_FALSE(DeleteFile(Path("moved.dat").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  EXPECT_TRUE(CreateDirectory(Path("sub").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectory(Path("sub").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(GetFileAttributes(Path("sub").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(Path("other.dat").c_str()), FILE_ATTRIBUTE_NORMAL);
  // Deleting works on files only; a folder is refused with access denied and not reported as
  // missing.
  EXPECT_FALSE(DeleteFile(Path("sub").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// Collects the names a search yields, in the order given, or nothing if the search finds no match.
// It also checks that a search ends with ERROR_NO_MORE_FILES.
std::vector<std::u16string> FindAll(const std::u16string& pattern) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATA fd;
  HANDLE h = FindFirstFile(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  // FindFirstFile has already filled in the first entry, so the name is taken before the search
  // moves on.
  do names.emplace_back(fd.cFileName);
  while (FindNextFile(h, &fd));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(h));
  return names;
}

TEST_F(Files, FindFirstFileMatchesPatternsInNameOrder) {
  for (const char* name : {"join.wav", "Part.WAV", "kick.wav", "bg.bmp", "readme", "a.wav.bak", "ab.wav"}) {
    WriteText(tmp / name, "x");
  }
  std::filesystem::create_directory(tmp / "help");
  struct Case {
    std::string pattern;
    std::vector<std::u16string> names;
  };
  // Both matching and order ignore case: "Part.WAV" fits "*.wav" and comes after "kick.wav", where
  // a plain byte order would put it first. "*.*" also takes names without a dot, such as "help"
  // and "readme". "?" stands for exactly one character, so "?.wav" finds nothing although "ab.wav"
  // exists.
  const Case cases[] = {
      {"*.wav", {u"ab.wav", u"join.wav", u"kick.wav", u"Part.WAV"}},
      {"?.wav", {}},
      {"??.wav", {u"ab.wav"}},
      {"*.bmp", {u"bg.bmp"}},
      {"*.*",
       {u"a.wav.bak", u"ab.wav", u"bg.bmp", u"help", u"join.wav", u"kick.wav", u"Part.WAV", u"readme"}},
      {"readme", {u"readme"}},
      {"j*", {u"join.wav"}},
      {"*a*.wav", {u"ab.wav", u"Part.WAV"}},
      {"*.txt", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindAll(W(tmp / c.pattern)), c.names) << c.pattern;
  WIN32_FIND_DATA fd;
  EXPECT_EQ(FindFirstFile(W(tmp / "*.txt").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // A path without wildcards finds the folder's own entry, not its contents.
  HANDLE h = FindFirstFile((W(tmp.path()) + u"\\help").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(fd.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);
}

TEST_F(Files, ReplaceFileAtomicallyReplacesWholeAndKeepsOldOnFailure) {
  WriteText(tmp / "favorites.txt", "old\r\n");
  // An unusual mode, so that the check after the replacement shows it was carried over to the new
  // file and not just a default.
  chmod((tmp / "favorites.txt").c_str(), 0640);
  // Stands for the remains of an interrupted write. It must neither block the next replacement nor
  // leak into the new content.
  WriteText(tmp / "favorites.txt.tmp", "stale half-writ");
  ASSERT_TRUE(ReplaceFileAtomically(Path("favorites.txt"), "new\r\n"));
  EXPECT_EQ(ReadAll(tmp / "favorites.txt"), "new\r\n");
  EXPECT_EQ(ModeOf(tmp / "favorites.txt"), 0640u);
  EXPECT_FALSE(std::filesystem::exists(tmp / "favorites.txt.tmp"));

  ASSERT_TRUE(
      ReplaceFileAtomically(Path("servers.txt"), "net\tsrv\t6667\tpw\r\n", FileAccessMode::OwnerOnly));
  EXPECT_EQ(ModeOf(tmp / "servers.txt"), 0600u);

  // The temporary name is taken by a folder: the write fails, the file stays.
  std::filesystem::create_directories(tmp / "favorites.txt.tmp/blocker");
  // The blocking folder is not empty, so it cannot be removed like a stale file. Since the new
  // text is written under the temporary name first, this failure comes before the real file is
  // touched.
  EXPECT_FALSE(ReplaceFileAtomically(Path("favorites.txt"), "lost"));
  EXPECT_NE(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(ReadAll(tmp / "favorites.txt"), "new\r\n");
  EXPECT_FALSE(ReplaceFileAtomically(Path("nofolder/favorites.txt"), "x"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace

namespace {

// A rename cannot cross file systems, so there the move has to copy the content and then delete
// the source. /dev/shm is usually memory-backed and separate from the temporary folder.
TEST(FilesAcrossFileSystems, MoveFileCopiesAndRemovesTheOriginal) {
  std::error_code ec;
  if (!std::filesystem::is_directory("/dev/shm", ec)) GTEST_SKIP() << "no second file system";
  TempDir tmp;
  // The process id keeps parallel runs apart. The file lies outside the TempDir, so it is removed
  // by hand at the end.
  const std::string other = "/dev/shm/zorby-move-" + std::to_string(getpid());
  std::ofstream(tmp / "a.txt") << "moved";
  const std::u16string from = FromUtf8(tmp / "a.txt");
  const std::u16string to = FromUtf8(other);
  ASSERT_TRUE(MoveFile(from.c_str(), to.c_str())) << GetLastError();
  EXPECT_FALSE(std::filesystem::exists(tmp / "a.txt"));
  EXPECT_EQ(ReadAll(other), "moved");
  std::ofstream(tmp / "b.txt") << "b";
  const std::u16string fromB = FromUtf8(tmp / "b.txt");
  // The target still exists from the first move, so the rule against replacing holds on this path
  // too, where a copy could easily overwrite it.
  EXPECT_FALSE(MoveFile(fromB.c_str(), to.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  std::filesystem::remove(other, ec);
}

}  // namespace
