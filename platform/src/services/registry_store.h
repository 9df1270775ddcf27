// The one settings store of the process: loaded from "registry.txt" at the
// first call (again after the home folder changed), saved whole at every change.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "services/registry_tree.h"

namespace platform::reg {

// What a change did: its result code and whether the tree changed.
struct Change {
  LONG code = 0;
  bool changed = false;
};

class Store {
 public:
  static Store& Instance();

  // Runs read on the current tree.
  LONG Read(const std::function<LONG(const Tree&)>& read);
  // Runs change on a copy of the tree; when it changed something the copy is
  // saved and only then becomes the current tree.
  LONG Write(const std::function<Change(Tree&)>& change);

  // See RegistryVersion.
  std::uint64_t Version();

  void SetSink(std::function<void(const std::u16string&)> sink);
  void Drop();

  // Writes between BeginBatch and the matching EndBatch change the tree at
  // once and are saved together by the outermost EndBatch, which returns
  // ERROR_CANTWRITE (and restores the tree as it was) when that save fails.
  void BeginBatch();
  LONG EndBatch();

 private:
  void EnsureLoaded();
  void Load();
  bool Save(const Tree& tree);
  void Report(std::u16string text);
  void Deliver();
  bool Batching() const { return batchDepth_ > 0 && !unreadable_; }
  void SaveBatch();

  std::mutex mutex_;
  Tree tree_;
  bool loaded_ = false;
  std::uint64_t generation_ = 0;
  std::uint64_t version_ = 0;      // bumped whenever tree_ may read differently
  std::uint64_t versionHome_ = 0;  // the home generation version_ last saw
  std::string path_;
  bool unreadable_ = false;      // the file exists but could not be read
  std::string damagedOriginal_;  // the file as found, when lines were skipped
  std::vector<std::u16string> reports_;
  std::function<void(const std::u16string&)> sink_;
  int batchDepth_ = 0;
  bool batchDirty_ = false;   // the tree holds writes not yet saved
  bool batchFailed_ = false;  // a save of this batch failed
  Tree batchSnapshot_;        // the tree as last saved, for a failed save
};

}  // namespace platform::reg
