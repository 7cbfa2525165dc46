// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/filedescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace zefirano {

// Closing here on destruction is safe after a move, because release leaves the moved-from object
// holding -1.
FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  // Without this check, assigning an object to itself would close its descriptor and then keep the
  // closed number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

ssize_t FileDescriptor::read(char* data, std::size_t size) const {
  for (;;) {
    const ssize_t n = ::read(fd_, data, size);
    // Only an interrupted read is retried; a count, 0 at the end, or any other error returns with
    // errno as the read left it.
    if (n >= 0 || errno != EINTR) return n;
  }
}

int FileDescriptor::close() {
  const int fd = release();
  return fd >= 0 ? ::close(fd) : 0;
}

}  // namespace zefirano
