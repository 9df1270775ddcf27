/*
 * Keeps one settings tree in memory in step with registry.txt. Read and Write lock mutex_, let
 * EnsureLoaded bring in the current home's file, then run the caller's function. A change is made
 * on a copy and replaces tree_ only after Save succeeds, while inside a batch it lands in tree_ at
 * once and batchSnapshot_ keeps the last saved state to fall back on. Problems are queued by
 * Report under the lock and handed out by Deliver once the lock is released.
 */
#include "services/registry_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/textconv.h"
#include "services/file_internal.h"
#include "services/paths_internal.h"
#include "services/registry_text.h"

namespace platform::reg {

namespace {

constexpr std::size_t kMaxReportedLines = 20;

std::u16string ErrnoText(int err) {
  return FromUtf8(std::strerror(err));
}

// Reads the whole file; ENOENT when there is none.
bool ReadWholeFile(const std::string& path, std::string& out, int* err) {
  // Appends to out without clearing it, so after a failed read out may hold the part read so far.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *err = errno;
    return false;
  }
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal can interrupt read before data arrives; that is no failure and the read is
    // repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *err = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

Store& Store::Instance() {
  static Store store;
  return store;
}

// The callback runs with mutex_ held and the mutex is not recursive, so it must not call the store
// again. The tree reference is good only during the call.
LONG Store::Read(const std::function<LONG(const Tree&)>& read) {
  LONG code;
  {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    code = read(tree_);
  }
  Deliver();
  return code;
}

// The same locking rule holds for change. Its copy is discarded when it returns an error code,
// even with changed set, and also when it succeeds without a change; neither touches the file or
// the version.
LONG Store::Write(const std::function<Change(Tree&)>& change) {
  LONG code;
  {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    Tree copy = tree_;
    const Change result = change(copy);
    code = result.code;
    // Batching() is false when the file was unreadable, so such a write goes on to Save, is
    // refused there and fails at once instead of at EndBatch.
    if (code == static_cast<LONG>(ERROR_SUCCESS) && result.changed && Batching()) {
      tree_ = std::move(copy);
      ++version_;
      batchDirty_ = true;
    } else if (code == static_cast<LONG>(ERROR_SUCCESS) && result.changed) {
      if (Save(copy)) {
        tree_ = std::move(copy);
        ++version_;
      } else {
        code = static_cast<LONG>(ERROR_CANTWRITE);
      }
    }
  }
  Deliver();
  return code;
}

// Does not load anything: a changed home alone moves the number, so a caller comparing versions
// knows to read again. The load itself moves it once more.
std::uint64_t Store::Version() {
  std::lock_guard lock(mutex_);
  if (versionHome_ != HomeGeneration()) {
    // The next read loads the new home's file.
    versionHome_ = HomeGeneration();
    ++version_;
  }
  return version_;
}

void Store::SetSink(std::function<void(const std::u16string&)> sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

void Store::Drop() {
  {
    std::lock_guard lock(mutex_);
    // Writes of a running batch are not thrown away with the tree.
    if (loaded_) SaveBatch();
    // The next Read, Write or BeginBatch loads the file afresh.
    loaded_ = false;
    ++version_;
  }
  Deliver();
}

void Store::BeginBatch() {
  std::lock_guard lock(mutex_);
  EnsureLoaded();
  // Only the outermost call takes a snapshot. With Begin, Begin, End, End the depth goes 1, 2, 1,
  // 0: the first End returns success without saving, the second saves.
  if (batchDepth_++ == 0) {
    batchSnapshot_ = tree_;
    batchDirty_ = false;
    batchFailed_ = false;
  }
}

LONG Store::EndBatch() {
  LONG code = static_cast<LONG>(ERROR_SUCCESS);
  {
    std::lock_guard lock(mutex_);
    if (batchDepth_ == 0) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (--batchDepth_ == 0) {
      if (loaded_) SaveBatch();
      // The failed save may be an earlier one, made by Drop or a change of home during the batch,
      // so the flag is looked at even when nothing was left to save here.
      if (batchFailed_) code = static_cast<LONG>(ERROR_CANTWRITE);
      batchSnapshot_ = Tree{};
      batchFailed_ = false;
    }
  }
  Deliver();
  return code;
}

// Needs mutex_ held by the caller.
void Store::SaveBatch() {
  if (!batchDirty_) return;
  batchDirty_ = false;
  if (Save(tree_)) {
    // After a save in mid-batch a later failure must fall back to this state, not to the one
    // before the batch. EndBatch has already brought the depth to 0 and needs no new copy.
    if (batchDepth_ > 0) batchSnapshot_ = tree_;
    return;
  }
  // The file still holds the last saved version; so must the tree.
  tree_ = batchSnapshot_;
  ++version_;
  batchFailed_ = true;
}

void Store::EnsureLoaded() {
  if (loaded_ && generation_ == HomeGeneration()) return;
  // Writes of a running batch belong to the home they were made in.
  if (loaded_) SaveBatch();
  // Taken before the path is built: if the home changes in between, the numbers differ at the next
  // call and the file is loaded again.
  generation_ = HomeGeneration();
  path_ = ConfigDir() + "/registry.txt";
  Load();
  ++version_;
  loaded_ = true;
  // A batch that runs across a reload must not restore the previous home's tree.
  if (batchDepth_ > 0) batchSnapshot_ = tree_;
}

void Store::Load() {
  tree_ = Tree{};
  unreadable_ = false;
  damagedOriginal_.clear();
  std::string text;
  int err = 0;
  if (!ReadWholeFile(path_, text, &err)) {
    // No file yet is the normal first start: the tree stays empty and saving is allowed, which
    // creates the file.
    if (err == ENOENT) return;
    // Saving over a file we could not read would destroy it.
    unreadable_ = true;
    Report(u"registry.txt cannot be read (" + ErrnoText(err) + u"); settings start empty and are not saved");
    return;
  }
  std::vector<std::u16string> problems;
  tree_ = Parse(text, problems);
  if (problems.empty()) return;
  // The raw bytes are kept because Serialize writes only what was parsed; the first Save puts them
  // aside.
  damagedOriginal_ = std::move(text);
  for (std::size_t i = 0; i < problems.size() && i < kMaxReportedLines; ++i) {
    Report(u"registry.txt " + problems[i]);
  }
  // With 25 problems, 20 are reported one by one and a last report counts the other 5.
  if (problems.size() > kMaxReportedLines) {
    Report(u"registry.txt: " + FromUtf8(std::to_string(problems.size() - kMaxReportedLines)) +
           u" more unreadable lines skipped");
  }
}

bool Store::Save(const Tree& tree) {
  if (unreadable_) {
    Report(u"registry.txt was not readable; the change is not saved");
    return false;
  }
  if (!damagedOriginal_.empty()) {
    // Keep the lines that could not be read before they are dropped from the file.
    if (ReplaceFileNative(path_ + ".damaged", damagedOriginal_, FileAccessMode::OwnerOnly)) {
      Report(u"registry.txt had unreadable lines; the file as found is kept as registry.txt.damaged");
    } else {
      Report(u"registry.txt.damaged cannot be written (" + ErrnoText(errno) + u")");
    }
    damagedOriginal_.clear();
  }
  if (!ReplaceFileNative(path_, Serialize(tree), FileAccessMode::OwnerOnly)) {
    Report(u"registry.txt cannot be written (" + ErrnoText(errno) + u"); the change is not made");
    return false;
  }
  return true;
}

void Store::Report(std::u16string text) {
  reports_.push_back(std::move(text));
}

// Locks mutex_ itself, so it must be called after the caller's lock has ended. The sink runs
// without the lock and may therefore use the store.
void Store::Deliver() {
  std::vector<std::u16string> reports;
  std::function<void(const std::u16string&)> sink;
  {
    std::lock_guard lock(mutex_);
    // Most calls have nothing to tell: no copy of the sink for them.
    if (reports_.empty()) return;
    // The swap empties the queue under the lock, so two threads cannot deliver the same report.
    reports.swap(reports_);
    sink = sink_;
  }
  for (const auto& r : reports) {
    if (sink) {
      sink(r);
    } else {
      std::fprintf(stderr, "zorby: %s\n", ToUtf8(r).c_str());
    }
  }
}

}  // namespace platform::reg
