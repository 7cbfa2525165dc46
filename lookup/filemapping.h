// SPDX-License-Identifier: GPL-3.0-or-later
// A window of a dictionary file mapped into memory, safe against the file being cut short.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace zefirano {

// Part of a file mapped read-only, its pages brought in at once (MAP_POPULATE: one system call
// in place of a page fault per page). At most one mapping per thread is live at a time.
//
// A file cut short while it is mapped turns the pages past its new end into a SIGBUS on the
// next touch. A process-wide handler, installed with the first mapping, catches the fault when
// it falls inside the faulting thread's live mapping: it puts a page of zeros in place of the
// lost one, notes the fault for the thread and lets the reading go on. The reader asks
// faulted() once it has searched a window, and then refuses the file (IoError fileTruncated).
// Any other SIGBUS (another mapping, such as a font's, or a signal sent by kill) gets the
// default action: the process ends as it would without the handler.
class FileMapping {
 public:
  FileMapping() = default;
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // Maps size bytes of fd from offset, which must be a multiple of pageSize(); drops the window
  // mapped before and forgets its fault (ask faulted() first). Returns false, with errno set,
  // when the system refuses.
  bool map(int fd, off_t offset, std::size_t size);

  // Drops the window.
  void unmap();

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

  // True once a page of the thread's live mapping was lost to the file being cut short.
  static bool faulted();

  static std::size_t pageSize();

  // For tests: called on the mapping thread right after each window is mapped, with the file's
  // descriptor, so that a test can cut the file at that very moment. Null (the default) calls
  // nothing. Set it while no lookup runs.
  using MappedHook = void (*)(int fd);
  static void setMappedHookForTesting(MappedHook hook);

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace zefirano
