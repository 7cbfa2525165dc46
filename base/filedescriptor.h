// SPDX-License-Identifier: GPL-3.0-or-later
// The owner of a file descriptor: every open file, folder and socket of the programs.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace zefirano {

// An open file descriptor, closed on every path.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Gives up ownership and returns the descriptor.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

  // Reads up to size bytes, trying again when a signal interrupts the read: returns the number
  // read (0 at the end), or -1 with errno set.
  ssize_t read(char* data, std::size_t size) const;

  // Closes the descriptor now: 0, or -1 with errno set. The descriptor is released either way
  // (Linux frees it even when close fails), so it is never closed twice.
  int close();

 private:
  int fd_ = -1;
};

}  // namespace zefirano
