// SPDX-License-Identifier: GPL-3.0-or-later
#include "notebook/storefile.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace zefirano {
namespace {

StoreError errorOf(StoreProblem problem, const std::string& path, int errorNumber = 0) {
  return StoreError{problem, path, errorNumber};
}

// The folder part of path ("." when it has none).
std::string folderOf(const std::string& path) {
  // For example "a/b" gives "a", "/x" gives "/" and "x" gives ".".
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Goes on after short writes and retries on EINTR. On false, errno still holds the cause, which
// the caller reads.
bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// Gives "path: reason", or an empty string for kNone. The errno-based problems use strerror when a
// number was kept, otherwise generic text.
std::string StoreError::describe() const {
  std::string reason;
  switch (problem) {
    case StoreProblem::kNone:
      return {};
    case StoreProblem::kDamaged:
      reason = "damaged lines, left as they are";
      break;
    case StoreProblem::kTooLarge:
      reason = "file too large, not read";
      break;
    case StoreProblem::kNotPlainFile:
      reason = "not a plain file, not read";
      break;
    case StoreProblem::kForeignOwner:
      reason = "owned by another user, not read";
      break;
    case StoreProblem::kBusy:
      reason = "locked by another program for too long";
      break;
    case StoreProblem::kUnreadable:
    case StoreProblem::kNoSpace:
    case StoreProblem::kReadOnly:
    case StoreProblem::kWriteFailed:
      reason = errorNumber != 0 ? std::strerror(errorNumber) : "input/output error";
      break;
  }
  return path + ": " + reason;
}

std::string notebookFolder() {
  // A relative XDG_DATA_HOME is ignored. Without HOME the password entry of the effective user
  // supplies the home folder.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/zefirano";
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] != '\0') {
    home = h;
  } else if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr) {
    home = entry->pw_dir;
  }
  return home + "/.local/share/zefirano";
}

StoreError prepareFolder(const std::string& folder) {
  // Each missing folder on the way is made private too, as the base-directory rules ask.
  for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return errorOf(writeProblem(errno), part, errno);
    }
    if (at == std::string::npos) break;
  }
  struct stat st {};
  // lstat does not follow a link, so a link in place of the folder fails the S_ISDIR test and
  // gives kNotPlainFile.
  if (::lstat(folder.c_str(), &st) != 0) return errorOf(StoreProblem::kUnreadable, folder, errno);
  if (!S_ISDIR(st.st_mode)) return errorOf(StoreProblem::kNotPlainFile, folder);
  if (st.st_uid != ::geteuid()) return errorOf(StoreProblem::kForeignOwner, folder);
  return {};
}

// A missing file is no error: exists stays false and bytes stay empty. ELOOP comes from O_NOFOLLOW
// meeting a link.
StoreRead readStoreFile(const std::string& path, std::size_t limit) {
  StoreRead read;
  // O_NONBLOCK: opening a FIFO with no writer must not wait; O_NOFOLLOW: a link is refused.
  FileDescriptor fd(
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (!fd) {
    if (errno == ENOENT) return read;
    read.exists = true;
    read.error = errorOf(errno == ELOOP ? StoreProblem::kNotPlainFile : StoreProblem::kUnreadable,
                         path, errno);
    return read;
  }
  read.exists = true;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    read.error = errorOf(StoreProblem::kUnreadable, path, errno);
  } else if (!S_ISREG(st.st_mode)) {
    read.error = errorOf(StoreProblem::kNotPlainFile, path);
  } else if (st.st_uid != ::geteuid()) {
    read.error = errorOf(StoreProblem::kForeignOwner, path);
  } else if (static_cast<std::size_t>(st.st_size) > limit) {
    read.error = errorOf(StoreProblem::kTooLarge, path);
  }
  if (read.error) return read;
  // The file may grow while it is read: never past the limit.
  read.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == read.bytes.size()) {
      if (read.bytes.size() > limit) {
        read.bytes.clear();
        read.error = errorOf(StoreProblem::kTooLarge, path);
        return read;
      }
      read.bytes.resize(std::min(limit + 1, read.bytes.size() * 2));
    }
    const ssize_t n = fd.read(read.bytes.data() + done, read.bytes.size() - done);
    if (n < 0) {
      read.bytes.clear();
      read.error = errorOf(StoreProblem::kUnreadable, path, errno);
      return read;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  read.bytes.resize(done);
  return read;
}

// The lock file is made with mode 0600 if missing. flock is tried without blocking and polled
// every 5 ms until the deadline, and the lock lasts while lock.fd_ stays open.
std::pair<StoreLock, StoreError> StoreLock::acquire(const std::string& folder,
                                                    int timeoutMilliseconds) {
  const std::string path = folder + "/.lock";
  StoreLock lock;
  lock.fd_ = FileDescriptor(::open(
      path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600));
  if (!lock.fd_) {
    const int error = errno;
    return {StoreLock{}, errorOf(error == ELOOP ? StoreProblem::kNotPlainFile : writeProblem(error),
                                 path, error)};
  }
  struct stat st {};
  if (::fstat(lock.fd_.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return {StoreLock{}, errorOf(StoreProblem::kNotPlainFile, path)};
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  while (::flock(lock.fd_.get(), LOCK_EX | LOCK_NB) != 0) {
    // EWOULDBLOCK means another program holds the lock and EINTR means a signal interrupted the
    // call; only these two are waited out.
    if (errno != EWOULDBLOCK && errno != EINTR) {
      return {StoreLock{}, errorOf(StoreProblem::kWriteFailed, path, errno)};
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return {StoreLock{}, errorOf(StoreProblem::kBusy, path)};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {std::move(lock), StoreError{}};
}

// Sorts errno values into the kinds that describe() and callers tell apart: no space, read-only,
// or another failure.
StoreProblem writeProblem(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return StoreProblem::kNoSpace;
    case EROFS:
    case EACCES:
    case EPERM:
      return StoreProblem::kReadOnly;
    default:
      return StoreProblem::kWriteFailed;
  }
}

// The temporary file sits beside path, so the rename stays within one file system and readers see
// either the old file or the new one. The data is synced before the rename, so the name never
// points at unwritten bytes.
StoreError writeAtomically(const std::string& path, const std::string& bytes) {
  const std::string folder = folderOf(path);
  std::string temporary = path + ".XXXXXX";
  // mkostemp makes the file with mode 0600.
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd) return errorOf(writeProblem(errno), path, errno);
  // errno is read as fail's argument before unlink can change it, and the temporary file is
  // removed on every failure after it is made.
  const auto fail = [&](int error) {
    ::unlink(temporary.c_str());
    return errorOf(writeProblem(error), path, error);
  };
  if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) return fail(errno);
  if (fd.close() != 0) return fail(errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
  // The rename itself is kept only once the folder is synced.
  if (FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir) {
    ::fsync(dir.get());
  }
  return {};
}

// Reads and writes under the folder's lock, held until this function returns, so no program taking
// the same lock writes between the read and the write. A missing file hands change empty bytes,
// and a refused read never calls change.
StoreError rewriteUnderLock(const std::string& folder, const std::string& name,
                            const std::function<std::string(const std::string& bytes)>& change) {
  if (StoreError error = prepareFolder(folder)) return error;
  auto [lock, lockError] = StoreLock::acquire(folder);
  if (lockError) return lockError;
  const std::string path = folder + "/" + name;
  StoreRead current = readStoreFile(path);
  if (current.error) return current.error;
  return writeAtomically(path, change(current.bytes));
}

}  // namespace zefirano
