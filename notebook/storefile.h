// SPDX-License-Identifier: GPL-3.0-or-later
// The notebook's files: where they live, how they are read without trusting them, and how they
// are written without losing anything (a lock, a temporary file, fsync, rename).
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "base/filedescriptor.h"

namespace zefirano {

// What went wrong with a notebook file.
enum class StoreProblem {
  kNone,
  kDamaged,       // read, but some lines are no valid record (kept as they are)
  kTooLarge,      // larger than the notebook reads
  kUnreadable,    // open or read failed
  kNotPlainFile,  // a folder, a FIFO, a device or a symbolic link
  kForeignOwner,  // owned by another user
  kNoSpace,       // the disk or the quota is full
  kReadOnly,      // the folder cannot be written
  kBusy,          // another program held the lock too long
  kWriteFailed,   // any other failed write
};

// An error value of the notebook: the problem, the file and the errno behind it.
struct StoreError {
  StoreProblem problem = StoreProblem::kNone;
  std::string path;
  int errorNumber = 0;

  explicit operator bool() const { return problem != StoreProblem::kNone; }
  // "path: reason", in English, for the command line.
  std::string describe() const;
};

// Remembers which errors were reported, so that each file's problem is told once.
class ReportOnce {
 public:
  // True the first time an error of this problem and path is given.
  bool isNew(const StoreError& error) {
    return error && told_.emplace(error.problem, error.path).second;
  }

 private:
  std::set<std::pair<StoreProblem, std::string>> told_;
};

// The notebook's folder: $XDG_DATA_HOME/zefirano when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/zefirano.
std::string notebookFolder();

// Makes folder (mode 0700) and the folders above it that are missing; checks that it is a
// folder of this user.
StoreError prepareFolder(const std::string& folder);

// The largest notebook file read; a larger one is kTooLarge.
inline constexpr std::size_t kLargestStoreFile = 16 * 1024 * 1024;

// The content of a file read by readStoreFile.
struct StoreRead {
  bool exists = false;
  std::string bytes;
  StoreError error;
};

// Reads the file at path, refusing what it cannot trust: a missing file is empty; a symbolic
// link, a FIFO, a folder or a device, a file of another user, one larger than limit or one that
// cannot be read is an error, and its bytes are not read. Never blocks on a FIFO.
StoreRead readStoreFile(const std::string& path, std::size_t limit = kLargestStoreFile);

// The lock of a notebook folder, held while a file is re-read and written: flock(2) on the
// folder's ".lock" file, tried for up to timeoutMilliseconds.
class StoreLock {
 public:
  // Takes the lock; on failure the error says why (kBusy when another process holds it).
  static std::pair<StoreLock, StoreError> acquire(const std::string& folder,
                                                  int timeoutMilliseconds = 5000);
  bool held() const { return static_cast<bool>(fd_); }

 private:
  FileDescriptor fd_;
};

// Writes bytes to path in one step: a temporary file (mode 0600) beside it, fsync, rename over
// path, fsync of the folder. On failure path is as it was and the temporary file is removed.
StoreError writeAtomically(const std::string& path, const std::string& bytes);

// The problem of a failed write's errno: kNoSpace, kReadOnly or kWriteFailed.
StoreProblem writeProblem(int errorNumber);

// Re-reads folder/name under the folder's lock, hands its bytes to change and writes what it
// returns atomically. A file that cannot be trusted (see readStoreFile) is left as it is and its
// error returned; a damaged one is changed (its damaged lines are the caller's to keep).
StoreError rewriteUnderLock(const std::string& folder, const std::string& name,
                            const std::function<std::string(const std::string& bytes)>& change);

}  // namespace zefirano
