// SPDX-License-Identifier: GPL-3.0-or-later
// The folder an import writes, replaced only when that loses nothing.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "importer/fileowners.h"

namespace zefirano::import {

// The output folder of an import. It may be replaced only when it is a folder holding nothing
// but regular files named ei_*.txt or ie_*.txt (the files an import writes); anything else there is
// refused and left untouched. A symbolic link is followed: the folder it points at is replaced and
// the link stays. The new folder is written beside the old one under a temporary name
// (".NAME.zefirano-XXXXXX") and exchanged with it in one step, so that at every instant the path
// holds the whole old folder or the whole new one. Imports into one parent folder take turns: each
// holds a lock on it (flock) from its start to its end. Since anyone who may read the parent folder
// may lock it too, an import waits for the lock at most lockWait and then gives up, changing
// nothing.
class OutputFolder {
 public:
  // How long an import waits for another to end before it gives up.
  static constexpr std::chrono::milliseconds kLockWait{60000};

  // Resolves path, creates its parent folders when missing, takes the lock (calling onWait
  // first when another import holds it, then waiting up to lockWait), removes temporary folders
  // that earlier imports left behind, and checks that the folder may be replaced. Throws
  // ImportError, having removed the parent folders it created.
  explicit OutputFolder(const std::string& path, const std::function<void()>& onWait = {},
                        std::chrono::milliseconds lockWait = kLockWait);
  // Unless committed, removes the temporary folder and the parent folders it created.
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Throws ImportError when the file at inputPath lies inside the folder.
  void checkNotInside(const std::string& inputPath) const;

  // Makes the temporary folder; returns a descriptor of it. Throws ImportError.
  int create();

  // The temporary folder, as shown in messages.
  std::string temporaryPath() const;

  // Puts the temporary folder in place of the folder and removes the old one. Throws
  // ImportError when the folder can no longer be replaced or the exchange fails; the old folder
  // then stays as it was.
  void commit();

  // What went wrong without harm: a stale temporary folder or the old folder not removed.
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  bool checkReplaceable() const;
  void clearStaleTemporaries();
  void lock(const std::function<void()>& onWait, std::chrono::milliseconds lockWait);
  void removeCreatedFolders();

  std::string shown_;
  std::string parentPath_;
  std::string name_;
  std::string temporaryPrefix_;
  FileDescriptor parent_;
  std::string temporaryName_;
  FileDescriptor temporary_;
  std::vector<std::string> warnings_;
  std::vector<std::string> createdFolders_;  // the parent folders this import made, deepest first
  bool committed_ = false;
};

}  // namespace zefirano::import
