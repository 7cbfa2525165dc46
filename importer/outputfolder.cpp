// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/outputfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "format/entryformat.h"
#include "importer/importerror.h"
#include "importer/interruptcleanup.h"

namespace zefirano::import {
namespace {

// A temporary folder's name is ".", then a prefix of the output name, then this mark, then the six
// random characters.
constexpr std::string_view kTemporaryMark = ".zefirano-";
constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkdtemp

// Returns an empty string when realpath fails, with errno as realpath left it.
std::string realPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string result = resolved;
  ::free(resolved);
  return result;
}

}  // namespace

OutputFolder::OutputFolder(const std::string& path, const std::function<void()>& onWait,
                           std::chrono::milliseconds lockWait)
    : shown_(path) {
  if (path.empty()) throw ImportError("the output folder has no name");
  std::string resolved = path;
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  struct stat status {};
  // Only a link in the last component is resolved, so the folder it points at is replaced and the
  // link itself stays.
  if (::lstat(resolved.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    resolved = realPath(resolved);
    if (resolved.empty()) {
      throw ImportError(path + ": a symbolic link to nothing usable (" + std::strerror(errno) +
                        "); refusing to follow it");
    }
  }
  std::size_t slash = resolved.rfind('/');
  std::string last = resolved.substr(slash == std::string::npos ? 0 : slash + 1);
  // "." and ".." have no name of their own in a parent to rename, so the path is made absolute
  // first.
  if (last == "." || last == "..") {
    resolved = realPath(resolved);
    if (resolved.empty()) throw systemError(path, errno);
    slash = resolved.rfind('/');
    last = resolved.substr(slash + 1);
  }
  if (resolved == "/") throw ImportError(path + ": refusing to replace the root folder");
  name_ = last;
  parentPath_ = slash == std::string::npos ? "." : slash == 0 ? "/" : resolved.substr(0, slash);
  // The name is cut so that the whole temporary name fits NAME_MAX. With NAME_MAX 255, a 10-byte
  // mark and 6 random characters, at most 238 bytes of the name remain: 1 + 238 + 10 + 6 = 255.
  temporaryPrefix_ = "." + name_.substr(0, NAME_MAX - 1 - kTemporaryMark.size() - kRandomPart);
  temporaryPrefix_ += kTemporaryMark;

  // The folders on the way that do not exist yet, deepest first: a failed import removes them.
  for (std::filesystem::path folder = parentPath_;
       !folder.empty() && folder != folder.parent_path(); folder = folder.parent_path()) {
    struct stat folderStatus {};
    // Walks up until a folder exists or lstat fails for a reason other than ENOENT; each missing
    // folder is recorded, deepest first.
    if (::lstat(folder.c_str(), &folderStatus) == 0 || errno != ENOENT) break;
    createdFolders_.push_back(folder.string());
  }
  std::error_code error;
  // The error is only checked inside the try, so that a failed creation also removes the folders
  // already made.
  std::filesystem::create_directories(parentPath_, error);
  try {
    if (error) throw ImportError(parentPath_ + ": cannot create the folder: " + error.message());
    parent_ = FileDescriptor(::open(parentPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent_) throw systemError(parentPath_, errno);
    lock(onWait, lockWait);
    clearStaleTemporaries();
    checkReplaceable();
  } catch (...) {
    // Any failure after the parent folders were made removes them before the error goes on.
    removeCreatedFolders();
    throw;
  }
}

void OutputFolder::lock(const std::function<void()>& onWait, std::chrono::milliseconds lockWait) {
  // A non-blocking first try. Only when the lock is held elsewhere is onWait called; after that
  // the lock is polled every 50 ms until the deadline.
  if (::flock(parent_.get(), LOCK_EX | LOCK_NB) == 0) return;
  if (errno != EWOULDBLOCK) throw systemError(parentPath_, errno);
  if (onWait) onWait();
  const auto deadline = std::chrono::steady_clock::now() + lockWait;
  while (::flock(parent_.get(), LOCK_EX | LOCK_NB) != 0) {
    // EINTR only means the call was interrupted, so the loop tries again.
    if (errno != EWOULDBLOCK && errno != EINTR) throw systemError(parentPath_, errno);
    if (std::chrono::steady_clock::now() >= deadline) {
      const long long ms = lockWait.count();
      // For example, 60000 ms is shown as "60 s" and 1500 ms as "1500 ms".
      const std::string waited =
          ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
      throw ImportError(parentPath_ + ": another import, or another program, has held the lock " +
                        "on this folder for " + waited + "; giving up, nothing changed");
    }
    ::usleep(50000);
  }
}

void OutputFolder::removeCreatedFolders() {
  // Closing the parent's descriptor releases the flock before any folder is removed.
  parent_ = FileDescriptor();
  for (const std::string& folder : createdFolders_) {
    // Deepest first, so each rmdir empties the way for its parent's rmdir; the walk stops at the
    // first folder that cannot be removed.
    if (::rmdir(folder.c_str()) != 0) break;  // no longer empty: someone else uses it now
  }
  createdFolders_.clear();
}

OutputFolder::~OutputFolder() {
  if (!temporaryName_.empty()) {
    // The temporary descriptor is closed before its folder is removed.
    temporary_ = FileDescriptor();
    removeFolderOfDictionaryFiles(parent_.get(), temporaryName_.c_str());
    clearPendingFolder();
  }
  // A committed import keeps the parent folders it made, because the new folder now lives inside
  // them.
  if (!committed_) removeCreatedFolders();
}

// Returns false when nothing has the name, so there is nothing to replace. Returns true for a
// folder holding only imported regular files, and throws for anything else. The check runs in the
// constructor and again in commit, because the folder may change in between.
bool OutputFolder::checkReplaceable() const {
  struct stat status {};
  if (::fstatat(parent_.get(), name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return false;
    throw systemError(shown_, errno);
  }
  if (!S_ISDIR(status.st_mode)) {
    throw ImportError(shown_ + ": not a folder; refusing to replace it");
  }
  FileDescriptor fd(
      ::openat(parent_.get(), name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) throw systemError(shown_, errno);
  DIR* folder = ::fdopendir(fd.get());
  if (folder == nullptr) throw systemError(shown_, errno);
  // fdopendir succeeded, so the DIR now owns the descriptor and closedir closes it.
  fd.release();
  std::string foreign;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    struct stat entryStatus {};
    // The name is checked first. A symbolic link with a dictionary file's name still fails,
    // because AT_SYMLINK_NOFOLLOW makes S_ISREG false for it.
    if (!isImportedFileName(entryName) ||
        ::fstatat(::dirfd(folder), entry->d_name, &entryStatus, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(entryStatus.st_mode)) {
      foreign = entryName;
      break;
    }
  }
  ::closedir(folder);
  if (!foreign.empty()) {
    throw ImportError(shown_ + ": holds " + foreign +
                      ", which is not a dictionary file; refusing to replace the folder");
  }
  return true;
}

void OutputFolder::clearStaleTemporaries() {
  FileDescriptor fd(::openat(parent_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  DIR* folder = fd ? ::fdopendir(fd.get()) : nullptr;
  if (folder == nullptr) return;
  fd.release();
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view entryName = entry->d_name;
    // Matches only names exactly six bytes longer than the prefix, the shape mkdtemp gives this
    // output name. Names are gathered first and removed after the listing is closed, so removals
    // do not disturb the listing being read.
    if (entryName.size() == temporaryPrefix_.size() + kRandomPart &&
        entryName.substr(0, temporaryPrefix_.size()) == temporaryPrefix_) {
      stale.emplace_back(entryName);
    }
  }
  ::closedir(folder);
  for (const std::string& name : stale) {
    if (!removeFolderOfDictionaryFiles(parent_.get(), name.c_str())) {
      // A stale folder that cannot be removed only becomes a warning; the import goes on.
      warnings_.push_back(
          parentPath_ + "/" + name +
          ": cannot remove an earlier import's temporary folder: " + std::strerror(errno));
    }
  }
}

void OutputFolder::checkNotInside(const std::string& inputPath) const {
  const std::string folder = realPath(parentPath_);
  const std::string input = realPath(inputPath);
  // When either path cannot be resolved, for example an input that does not exist, no check is
  // made.
  if (folder.empty() || input.empty()) return;
  // The trailing slash keeps an input under "out2" from matching the output "out".
  const std::string inside = (folder == "/" ? "" : folder) + "/" + name_ + "/";
  if (input.compare(0, inside.size(), inside) == 0) {
    throw ImportError(inputPath + ": lies inside the output folder " + shown_ +
                      "; refusing to replace it");
  }
}

std::string OutputFolder::temporaryPath() const {
  return (parentPath_ == "/" ? "" : parentPath_) + "/" + temporaryName_;
}

int OutputFolder::create() {
  std::string path = (parentPath_ == "/" ? "" : parentPath_) + "/" + temporaryPrefix_ + "XXXXXX";
  bool made = false;
  // mkdtemp and setPendingFolder run with the signals blocked, so a signal arrives either before
  // the folder exists or after it is recorded for removal.
  withSignalsBlocked([&] {
    made = ::mkdtemp(path.data()) != nullptr;
    if (!made) return;
    temporaryName_ = path.substr(path.rfind('/') + 1);
    setPendingFolder(parent_.get(), temporaryName_);
  });
  if (!made) throw ImportError(parentPath_ + ": cannot create a folder: " + std::strerror(errno));
  temporary_ = FileDescriptor(::openat(parent_.get(), temporaryName_.c_str(),
                                       O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!temporary_) throw systemError(temporaryPath(), errno);
  // mkdtemp makes the folder private; a dictionary folder is as readable as any new folder.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(temporary_.get(), 0777 & ~mask) != 0) throw systemError(temporaryPath(), errno);
  return temporary_.get();
}

void OutputFolder::commit() {
  if (::fsync(temporary_.get()) != 0) throw systemError(temporaryPath(), errno);
  // Checked again at commit. When the old folder exists, RENAME_EXCHANGE swaps the two in one
  // step. Otherwise RENAME_NOREPLACE fails rather than overwrite anything that appeared since.
  const bool exists = checkReplaceable();
  if (::renameat2(parent_.get(), temporaryName_.c_str(), parent_.get(), name_.c_str(),
                  exists ? RENAME_EXCHANGE : RENAME_NOREPLACE) != 0) {
    throw ImportError(shown_ + ": cannot put the new folder in place: " + std::strerror(errno));
  }
  ::fsync(parent_.get());
  temporary_ = FileDescriptor();
  // The temporary name now holds the old folder, if there was one.
  if (exists && !removeFolderOfDictionaryFiles(parent_.get(), temporaryName_.c_str())) {
    // The new folder is already in place, so an old folder left behind is only a warning.
    warnings_.push_back(temporaryPath() +
                        ": cannot remove the old folder: " + std::strerror(errno));
  }
  clearPendingFolder();
  // With the name cleared, the destructor no longer removes a temporary folder, and committed_
  // keeps the parent folders it made.
  temporaryName_.clear();
  committed_ = true;
}

}  // namespace zefirano::import
