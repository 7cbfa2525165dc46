// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/interruptcleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "format/entryformat.h"

namespace zefirano::import {
namespace {

// The temporary folder that a signal must remove; only what a signal handler may touch.
struct PendingFolder {
  // Set last by setPendingFolder, after parentFd and name are stored, so the handler reads those
  // two fields only once they are whole.
  volatile sig_atomic_t active = 0;
  int parentFd = -1;
  char name[NAME_MAX + 1] = {};
};
PendingFolder pending;

}  // namespace

// Lists entries with the raw getdents64 call rather than readdir, keeping to system calls that a
// signal handler may make. A folder that is already gone counts as removed.
bool removeFolderOfDictionaryFiles(int parentFd, const char* name) {
  const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  alignas(8) char buffer[8192];
  bool removedAll = true;
  int savedError = 0;
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      struct stat status {};
      const bool regular = ::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                           S_ISREG(status.st_mode);
      // An entry that is not a regular file with an imported file's name stays where it is. The
      // first failure's errno is kept, or ENOTEMPTY for such a foreign entry.
      if (!regular || !isImportedFileName(entry->d_name) || ::unlinkat(fd, entry->d_name, 0) != 0) {
        if (savedError == 0) savedError = regular ? errno : ENOTEMPTY;
        removedAll = false;
      }
    }
  }
  ::close(fd);
  // The folder itself is removed only when every entry went. Otherwise errno is set to the first
  // saved error.
  if (removedAll && ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0) return true;
  errno = savedError != 0 ? savedError : errno;
  return false;
}

namespace {

// After the clean-up, restores the default action and raises the signal again, so that the process
// ends as that signal would have ended it.
extern "C" void removePendingAndDie(int signalNumber) {
  if (pending.active != 0) removeFolderOfDictionaryFiles(pending.parentFd, pending.name);
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

}  // namespace

void installInterruptCleanup() {
  struct sigaction action {};
  action.sa_handler = removePendingAndDie;
  sigemptyset(&action.sa_mask);
  // Both signals are masked while the handler runs, so one cannot interrupt a removal that the
  // other started.
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

void setPendingFolder(int parentFd, const std::string& name) {
  pending.parentFd = parentFd;
  std::memcpy(pending.name, name.c_str(), name.size() + 1);
  // The fence keeps the compiler from moving the stores to parentFd and name past the store that
  // sets active.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  pending.active = 1;
}

void clearPendingFolder() {
  withSignalsBlocked([] { pending.active = 0; });
}

}  // namespace zefirano::import
